/*
 * Gives the fuzz targets their process-wide setup and a way to hand raw input to loaders that want
 * a file path. Both rest on function-local statics: the first call does the setup and later ones
 * reuse it.
 */
#include "fuzz/FuzzInput.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/Log.h"
#include "game/GameComponents.h"
#include "game/content/ContentRoot.h"

namespace fuzzsupport {

std::string WriteScratch(const std::uint8_t* data, std::size_t size, const std::string& name) {
    static const std::filesystem::path folder = [] {
        // In memory where the system has it: the file is rewritten for every input, and creating a
        // file on some disk file systems costs milliseconds.
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        // The process id keeps fuzzers running side by side out of each other's files.
        auto dir = base / ("shelterline-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir;
    }();
    // Registered after folder is built, so at exit the handler runs before folder is destroyed.
    static const bool cleanup = [] {
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        });
        return true;
    }();
    (void)cleanup;
    const std::string file = (folder / name).string();
    // Truncating matters when a 10-byte input follows a 50-byte one. The stream closes on return,
    // which flushes the bytes before the caller reads them.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

std::filesystem::path ContentFolder() {
    return SHELTERLINE_FUZZ_CONTENT_DIR;
}

void SetUpOnce() {
    static const bool done = [] {
        engine::Log::SetLevel(engine::LogLevel::Error);
        engine::Log::SetConsoleEnabled(false);
        game::SetContentRoot(ContentFolder());
        game::RegisterGameComponents();
        return true;
    }();
    (void)done;
}

}  // namespace fuzzsupport

#include "fuzz/FuzzInput.h"

#include <unistd.h>

#include <fstream>

#include "engine/core/Log.h"
#include "game/GameComponents.h"
#include "game/content/ContentRoot.h"

namespace fuzzsupport {

std::string WriteScratch(const std::uint8_t* data, std::size_t size, const std::string& name) {
    static const std::filesystem::path folder = [] {
        auto dir =
            std::filesystem::temp_directory_path() / ("shelterline-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir;
    }();
    const std::string file = (folder / name).string();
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

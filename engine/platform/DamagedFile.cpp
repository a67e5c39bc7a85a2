/*
 * Puts a damaged file out of the way by renaming it in its own folder, falling back to removal.
 * Both public functions share one helper and differ only in log level.
 */
#include "engine/platform/DamagedFile.h"

#include <chrono>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::filesystem::path Move(const std::filesystem::path& file, const std::string& why, LogLevel level) {
    auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    std::filesystem::path aside = file;
    // += extends the file name instead of adding a path component: "save.dat" becomes
    // "save.dat.corrupt-" plus the milliseconds since the clock's epoch.
    aside += ".corrupt-" + std::to_string(stamp);
    std::error_code ec;
    // The error_code overload lets a failed rename reach the fallback below instead of throwing.
    std::filesystem::rename(file, aside, ec);
    if (!ec) {
        Log::Write(level, fmt::format("{}: {}; moved aside to {}", file.string(), why, aside.string()));
        return aside;
    }
    std::filesystem::remove(file, ec);
    Log::Write(level, fmt::format("{}: {}; it could not be moved aside and was deleted", file.string(), why));
    return {};
}
}  // namespace

std::filesystem::path DamagedFile::MoveAside(const std::filesystem::path& file, const std::string& why) {
    return Move(file, why, LogLevel::Warning);
}

std::filesystem::path DamagedFile::MoveAsideQuietly(const std::filesystem::path& file,
                                                    const std::string& why) {
    return Move(file, why, LogLevel::Message);
}

}  // namespace engine

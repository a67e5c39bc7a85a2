#pragma once
// The one way a damaged player file is put aside: renamed to "<name>.corrupt-<timestamp>" beside
// itself (kept for a bug report, never read again) with one warning naming both paths and why.
#include <filesystem>
#include <string>

namespace engine {

namespace DamagedFile {

// Answers where the file went (empty when it could not be moved; then it is deleted, so the
// next run does not trip over it again, and the warning says so).
std::filesystem::path MoveAside(const std::filesystem::path& file, const std::string& why);
// The same without the warning, for callers whose own warning must read exactly as it does; the
// move is logged at message level.
std::filesystem::path MoveAsideQuietly(const std::filesystem::path& file, const std::string& why);

}  // namespace DamagedFile

}  // namespace engine

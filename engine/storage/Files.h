#pragma once
// Whole-file helpers for the player's data folder. Writes go through a temp file that is synced
// and renamed over the target, so a crash or power cut leaves either the old or the new contents.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

namespace Files {

// Creates `folder` (and its parents) if needed and checks that files can be created in it.
// Throws StorageError naming the folder when it cannot be created or written.
void EnsureWritableDirectory(const std::filesystem::path& folder);

// The whole file, or nothing when it does not exist or cannot be read.
std::optional<std::string> ReadWhole(const std::filesystem::path& file);

// Replaces `file` with `data` atomically (temp file beside it, fsync, rename, fsync of the folder).
// Throws StorageError naming the file on failure; the old contents then stay as they were.
void WriteWholeAtomic(const std::filesystem::path& file, std::string_view data);

}  // namespace Files

}  // namespace engine

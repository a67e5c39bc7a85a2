#pragma once
// An I/O fault of the player's files: a folder that cannot be created or written, a store that
// cannot be opened. The message names the path; the app turns it into a clear exit (status 2).
#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

class StorageError : public std::runtime_error {
public:
    StorageError(std::filesystem::path path, const std::string& message)
        : std::runtime_error(message), path_(std::move(path)) {}
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace engine

/*
 * Reads and writes whole files through streams and POSIX calls; failed writes and unusable folders
 * throw StorageError with the path, while a failed read returns nullopt. An atomic write fills a
 * temporary file, syncs it and renames it over the target, so a reader finds the old content or
 * the new, not a mix.
 */
#include "engine/storage/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/storage/StorageError.h"

namespace engine {

namespace {

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// Writes all of `data` to `fd`, retrying short writes and interrupts.
bool WriteAll(int fd, std::string_view data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take fewer bytes than asked: if 4 of 10 are taken, the next round offers the
        // remaining 6.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes a rename inside `folder` durable.
void SyncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which stands for the current directory.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The rename has already happened by now, so a folder that cannot be opened is not reported.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void Files::EnsureWritableDirectory(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw StorageError(folder, "cannot create the folder " + folder.string() + ": " + ec.message());
    if (!std::filesystem::is_directory(folder, ec))
        throw StorageError(folder, "cannot use " + folder.string() + " as a folder: it is not a directory");
    // access() answers for the real user and ignores read-only mounts' quirks on some systems; a
    // real probe file is the only sure test that saving will work.
    std::string probe = (folder / ".write-test-XXXXXX").string();
    // mkstemp replaces the X's inside the string, so the unlink below uses the real name.
    int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        int error = errno;
        throw StorageError(folder, "cannot write to the folder " + folder.string() + ": " + ErrnoText(error));
    }
    ::close(fd);
    ::unlink(probe.c_str());
}

std::optional<std::string> Files::ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // An empty file gives an empty string, not nullopt: inserting nothing sets the fail bit on ss,
    // not on the input.
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(ss).str();
}

void Files::WriteWholeAtomic(const std::filesystem::path& file, std::string_view data) {
    const std::filesystem::path folder = file.parent_path();
    // The temporary file sits beside the target because a rename cannot cross file systems.
    std::string temp = file.string() + ".tmp-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        int error = errno;
        throw StorageError(file, "cannot write " + file.string() + ": " + ErrnoText(error));
    }
    // Synced before the rename, or a crash could leave the final name on data that never reached
    // the disk.
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    // Kept now because close and unlink may overwrite errno before the message is built.
    int error = errno;
    ::close(fd);
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        throw StorageError(file, "cannot write " + file.string() + ": " + ErrnoText(error));
    }
    SyncFolder(folder);
}

}  // namespace engine

/*
 * Exercises the file helpers against real temporary folders: creating and probing a writable
 * folder, reading a file whole, and replacing one atomically. Failures go through one helper that
 * demands a StorageError whose message contains the path.
 */
#include "engine/storage/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/storage/StorageError.h"
#include "tests/support/TempDir.h"

namespace Files = engine::Files;

namespace {

// Fails when the action returns normally or the message lacks the path. An exception of another
// type is not caught here and fails the test in GoogleTest.
void ExpectStorageErrorNaming(const std::filesystem::path& path, const std::function<void()>& action) {
    try {
        action();
        ADD_FAILURE() << "expected a StorageError for " << path;
    } catch (const engine::StorageError& e) {
        EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    }
}

TEST(Files, EnsureWritableDirectoryCreatesNestedFolders) {
    testsupport::TempDir dir;
    const auto folder = dir.Path() / "a" / "b";
    Files::EnsureWritableDirectory(folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_empty(folder));  // the probe file is gone
    Files::EnsureWritableDirectory(folder);          // and again is fine
}

TEST(Files, FolderThatCannotBeCreatedOrWrittenIsAnErrorNamingIt) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.Path() / "file", "x");
    // The parent is a regular file, so no folder can be made beneath it; the next check uses the
    // file itself as the folder.
    ExpectStorageErrorNaming(dir.Path() / "file" / "data",
                             [&] { Files::EnsureWritableDirectory(dir.Path() / "file" / "data"); });
    ExpectStorageErrorNaming(dir.Path() / "file",
                             [&] { Files::EnsureWritableDirectory(dir.Path() / "file"); });
}

TEST(Files, ReadOnlyFolderIsAnErrorNamingIt) {
    // An existing folder nobody may create files in, root included (CI runs as root).
    ExpectStorageErrorNaming("/proc", [&] { Files::EnsureWritableDirectory("/proc"); });
    // A folder whose permissions forbid it; root ignores those, so only checked for other users.
    if (geteuid() == 0) return;
    testsupport::TempDir dir;
    const auto locked = dir.Path() / "locked";
    std::filesystem::create_directory(locked);
    // Read and search for the owner but no write, so creating the probe file fails.
    chmod(locked.c_str(), 0500);
    ExpectStorageErrorNaming(locked, [&] { Files::EnsureWritableDirectory(locked); });
    chmod(locked.c_str(), 0700);
}

TEST(Files, AtomicWriteReplacesWholeAndLeavesNoTemp) {
    testsupport::TempDir dir;
    const auto file = dir.Path() / "record.txt";
    // A missing file is an empty optional, not an error.
    EXPECT_FALSE(Files::ReadWhole(file).has_value());
    Files::WriteWholeAtomic(file, "first");
    // The explicit length keeps the embedded NUL; without it the string would end after "sec".
    Files::WriteWholeAtomic(file, std::string("sec\0ond", 7));
    EXPECT_EQ(Files::ReadWhole(file), std::string("sec\0ond", 7));
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries;
    // Just record.txt; a leftover temporary file would make it 2.
    EXPECT_EQ(entries, 1);
    ExpectStorageErrorNaming(dir.Path() / "missing" / "x",
                             [&] { Files::WriteWholeAtomic(dir.Path() / "missing" / "x", "y"); });
}

}  // namespace

/*
 * Feeds the store damaged or foreign files and checks that it moves them aside unchanged, logs one
 * warning, and starts afresh. The bad inputs are made first, some cut from a real store's bytes,
 * and each is then written to the same path. An empty file is the contrasting case: it opens
 * quietly as an empty store.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fmt/format.h>

#include <random>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/support/TempDir.h"

using engine::KeyValueStore;

namespace {

std::string Garbage() {
    // The fixed seed gives the same bytes on every run.
    std::mt19937 rng(7);
    std::string bytes(6000, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

// A real store with enough values to span many pages, closed cleanly.
std::string RealStoreBytes(const std::filesystem::path& file) {
    {
        KeyValueStore store(file);
        for (int i = 0; i < 400; ++i) store.SetString(fmt::format("key{}", i), std::string(200, 'v'));
    }
    std::string bytes = testsupport::ReadFile(file);
    std::filesystem::remove(file);
    return bytes;
}

// A valid SQLite file whose kv table has three integer columns, so it is the schema that has to be
// rejected, not the file format.
std::string ForeignDatabase(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE kv (a INTEGER, b INTEGER, c INTEGER)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::string bytes = testsupport::ReadFile(file);
    std::filesystem::remove(file);
    return bytes;
}

TEST(KeyValueStoreCorrupt, UnreadableFilesAreMovedAsideWithOneWarning) {
    testsupport::TempDir dir;
    const auto file = dir.Path() / "store.db";
    // Cutting this to 60 bytes ends inside SQLite's 100-byte header; cutting it in half keeps the
    // header but loses later pages.
    const std::string real = RealStoreBytes(file);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"garbage", Garbage()},
        {"text", "{\"Level\": 3}\n"},
        {"truncated header", real.substr(0, 60)},
        {"truncated to half", real.substr(0, real.size() / 2)},
        {"foreign schema", ForeignDatabase(file)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::WriteFile(file, c.bytes);
        // Declared before both stores, so it sees the lines logged by the first opening and by the
        // reopening.
        engine::LogCapture log;
        {
            KeyValueStore store(file);
            ASSERT_FALSE(store.MovedAsideTo().empty());
            // Compared inside EXPECT_TRUE so that a mismatch does not print thousands of raw
            // bytes.
            EXPECT_TRUE(testsupport::ReadFile(store.MovedAsideTo()) == c.bytes)
                << "the moved file was changed";
            EXPECT_NE(store.MovedAsideTo().filename().string().find("store.db.corrupt-"), std::string::npos);
            EXPECT_EQ(store.Size(), 0u);
            store.SetInt("Level", 2);
            // Removed so that the next case starts without a leftover.
            std::filesystem::remove(store.MovedAsideTo());
        }
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
        EXPECT_TRUE(log.Contains(file.string())) << log.Lines()[0].text;
        // The fresh store works and keeps what was written to it.
        KeyValueStore store(file);
        EXPECT_TRUE(store.MovedAsideTo().empty());
        EXPECT_EQ(store.GetInt("Level"), 2);
        // Still the one line from the first opening: reopening the fresh store logs nothing.
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

TEST(KeyValueStoreCorrupt, AnEmptyFileIsAnEmptyStore) {
    testsupport::TempDir dir;
    const auto file = dir.Path() / "store.db";
    testsupport::WriteFile(file, "");
    engine::LogCapture log;
    KeyValueStore store(file);
    EXPECT_TRUE(store.MovedAsideTo().empty());
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace

/*
 * Checks saving and loading of whole values as JSON text under plain keys. A save goes straight to
 * the store, or, while the static Cached flag is set, into a table that SaveCached later writes
 * out. Loads read only the store and report through their result whether they found usable data.
 */
#include "game/progression/SaveSystem.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace {

class SaveSystemTest : public ::testing::Test {
protected:
    engine::KeyValueStore store;
    engine::KeyValueStore::CurrentScope scope{store};
    // The flag is static, so left on it would make the saves of later tests bypass their store.
    void TearDown() override { SaveSystem::Cached = false; }
};

TEST_F(SaveSystemTest, AStringIsStoredAsAJsonLiteral) {
    SaveSystem::Save<std::string>("BaseUpgrade", "3;1;2");
    const std::string stored = store.GetString("BaseUpgrade");
    // Five characters plus the two JSON quotes make the seven counted below.
    EXPECT_EQ(stored, "\"3;1;2\"");
    EXPECT_EQ(stored.size(), 7u);
    EXPECT_EQ(store.PendingCount(), 1u) << "saving does not flush";
    std::string loaded;
    EXPECT_TRUE(SaveSystem::TryLoad("BaseUpgrade", loaded));
    EXPECT_EQ(loaded, "3;1;2");
}

TEST_F(SaveSystemTest, ObjectsRoundTrip) {
    SaveSystem::Save("Record", std::vector<int>{3, 1, 2});
    std::vector<int> loaded;
    EXPECT_TRUE(SaveSystem::TryLoad("Record", loaded));
    EXPECT_EQ(loaded, (std::vector<int>{3, 1, 2}));
}

TEST_F(SaveSystemTest, MissingBlankOrBrokenEntriesAnswerFalseWithTheDefault) {
    const struct {
        const char* name;
        const char* stored;  // null: missing
        bool warns;
    } cases[] = {
        {"missing", nullptr, false}, {"empty", "", false},          {"spaces", "   ", false},
        {"not JSON", "3;1;2", true}, {"wrong type", "[1,2]", true}, {"truncated", "\"3;1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty store, and the log capture is new as well, so the counts
        // do not add up across cases.
        store.DeleteAll();
        if (c.stored) store.SetString("BaseUpgrade", c.stored);
        engine::LogCapture log;
        std::string data = "leftover";
        EXPECT_FALSE(SaveSystem::TryLoad("BaseUpgrade", data));
        // A failed load also overwrites what the caller passed in, so the old content does not
        // survive as if it had been loaded.
        EXPECT_EQ(data, "");
        EXPECT_EQ(log.Count("BaseUpgrade"), c.warns ? 1u : 0u);
        if (c.stored) {
            EXPECT_EQ(store.GetString("BaseUpgrade"), c.stored) << "the stored text is kept";
        }
    }
}

TEST_F(SaveSystemTest, CachedSavesWaitForSaveCachedAndLoadsIgnoreTheCache) {
    SaveSystem::Cached = true;
    SaveSystem::Save<std::string>("CachedKey", "first");
    SaveSystem::Save<std::string>("CachedKey", "second");
    EXPECT_FALSE(store.HasKey("CachedKey"));
    std::string loaded;
    EXPECT_FALSE(SaveSystem::TryLoad("CachedKey", loaded));
    SaveSystem::SaveCached();
    EXPECT_EQ(store.GetString("CachedKey"), "\"second\"");
    // Writing the cache out does not empty it.
    EXPECT_EQ(SaveSystem::CachedEntries().count("CachedKey"), 1u);
}

}  // namespace

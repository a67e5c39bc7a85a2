/*
 * Checks the store's contract for typed values, defaults, deletes and flushing. Changes are
 * visible to reads at once but stay pending until Flush or the destructor writes them to the file.
 * Many tests therefore write in an inner block, let the store close, and open the same file again
 * to see what really reached it. The last tests cover the scoped current store and a store with no
 * file.
 */
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Errors.h"
#include "engine/storage/StorageError.h"
#include "tests/support/TempDir.h"

using engine::KeyValueStore;

namespace {

class KeyValueStoreTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    // Must stay below dir, because members are initialized in declaration order and this one reads
    // dir.
    std::filesystem::path file = dir.Path() / "store.db";
};

TEST_F(KeyValueStoreTest, ValuesSurviveReopenWithTheirTypes) {
    {
        KeyValueStore store(file);
        store.SetInt("Level", 7);
        store.SetInt("neg", std::numeric_limits<int>::min());
        store.SetFloat("ratio", 0.1f);
        store.SetFloat("inf", std::numeric_limits<float>::infinity());
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.SetString("record", "\"3;1;2\"");
        store.SetString("", "empty key");
        // The length of 3 keeps the NUL and the "b" after it.
        store.SetString("nul", std::string("a\0b", 3));
        store.SetString("utf8 ключ", "значение");
        // Keys are bound as parameters, never spliced into SQL.
        store.SetInt("'); DROP TABLE kv; --", 1);
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(store.PendingCount(), 0u);
    }
    KeyValueStore store(file);
    EXPECT_EQ(store.GetInt("Level"), 7);
    EXPECT_EQ(store.GetInt("neg"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetFloat("ratio"), 0.1f);
    EXPECT_TRUE(std::isinf(store.GetFloat("inf")));
    // NaN is unequal to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
    EXPECT_EQ(store.GetString("record"), "\"3;1;2\"");
    EXPECT_EQ(store.GetString(""), "empty key");
    EXPECT_EQ(store.GetString("nul"), std::string("a\0b", 3));
    EXPECT_EQ(store.GetString("utf8 ключ"), "значение");
    EXPECT_EQ(store.GetInt("'); DROP TABLE kv; --"), 1);
    // Ten distinct keys were set, with the empty key counted like the others.
    EXPECT_EQ(store.Size(), 10u);
}

TEST_F(KeyValueStoreTest, MissingOrOtherTypedKeysReadAsTheDefault) {
    KeyValueStore store(file);
    EXPECT_EQ(store.GetInt("missing", 5), 5);
    EXPECT_EQ(store.GetString("missing", "x"), "x");
    store.SetFloat("f", 2.5f);
    store.SetInt("i", 3);
    // Types are not converted: the float 2.5 read as an int gives the default -1, and below the
    // int 3 read as a float gives 9.
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetString("i", "d"), "d");
    EXPECT_EQ(store.GetFloat("i", 9.0f), 9.0f);
    EXPECT_TRUE(store.HasKey("f"));
    // Overwriting with another type replaces the value.
    store.SetString("i", "now text");
    EXPECT_EQ(store.GetInt("i", -1), -1);
    EXPECT_EQ(store.GetString("i"), "now text");
}

TEST_F(KeyValueStoreTest, WritesAreVisibleAtOnceAndCloseFlushes) {
    {
        KeyValueStore store(file);
        store.SetInt("a", 1);
        EXPECT_EQ(store.GetInt("a"), 1);
        // No Flush follows, so the value can reach the file just through the destructor at the end
        // of this block.
        EXPECT_EQ(store.PendingCount(), 1u);
    }
    KeyValueStore store(file);
    EXPECT_EQ(store.GetInt("a"), 1);
}

TEST_F(KeyValueStoreTest, DeletesReachTheFile) {
    {
        KeyValueStore store(file);
        for (const char* k : {"a", "b", "c"}) store.SetInt(k, 1);
        store.Flush();
        store.DeleteKey("a");
        // Deleting an unknown key is harmless and must not disturb the other pending delete.
        store.DeleteKey("never there");
        EXPECT_FALSE(store.HasKey("a"));
        store.Flush();
    }
    {
        KeyValueStore store(file);
        EXPECT_EQ(store.Keys(), (std::vector<std::string>{"b", "c"}));
        store.DeleteAll();
        // The order of changes has to be kept: if the wipe were applied after this write, the
        // reopened store would be empty.
        store.SetInt("after", 2);  // a write after DeleteAll survives the same flush
        store.Flush();
    }
    KeyValueStore store(file);
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"after"});
}

TEST_F(KeyValueStoreTest, TheLastOfSeveralUnflushedChangesWins) {
    {
        KeyValueStore store(file);
        store.SetInt("a", 1);
        store.SetInt("b", 1);
        store.Flush();
        // The file already holds a and b as 1. Here a goes 2 then deleted, so it ends up gone; b
        // goes deleted then "back", so it ends up present with another type.
        store.SetInt("a", 2);
        store.DeleteKey("a");
        store.DeleteKey("b");
        store.SetString("b", "back");
        // The file still has two rows at this point, so the size has to take the pending changes
        // into account.
        EXPECT_EQ(store.Size(), 1u);
        EXPECT_EQ(store.Keys(), std::vector<std::string>{"b"});
    }
    KeyValueStore store(file);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetString("b"), "back");
    EXPECT_EQ(store.Size(), 1u);
}

TEST_F(KeyValueStoreTest, OpeningInAMissingFolderNamesTheFile) {
    std::filesystem::path bad = dir.Path() / "no" / "such" / "store.db";
    try {
        KeyValueStore store(bad);
        FAIL() << "expected a StorageError";
    } catch (const engine::StorageError& e) {
        EXPECT_EQ(e.Path(), bad);
        EXPECT_NE(std::string(e.what()).find(bad.string()), std::string::npos) << e.what();
    }
    // The failed opening must not have created the file.
    EXPECT_FALSE(std::filesystem::exists(bad));
}

TEST(KeyValueStoreCurrent, ThrowsWhenNoneAndScopesRestore) {
    // The current store is global state, so one left set by another test would make the next check
    // meaningless.
    ASSERT_FALSE(KeyValueStore::HasCurrent());
    EXPECT_THROW(KeyValueStore::Current(), engine::InvalidOperationError);
    // Declared outside the scopes so that both stores outlive them.
    KeyValueStore outer, inner;
    {
        KeyValueStore::CurrentScope a(outer);
        {
            KeyValueStore::CurrentScope b(inner);
            EXPECT_EQ(&KeyValueStore::Current(), &inner);
        }
        // Leaving the inner scope brings back the previous store instead of clearing it.
        EXPECT_EQ(&KeyValueStore::Current(), &outer);
    }
    EXPECT_FALSE(KeyValueStore::HasCurrent());
}

TEST(KeyValueStoreMemory, WorksWithoutAFile) {
    KeyValueStore store;
    store.SetInt("a", 1);
    // With no file behind the store, flushing still reports success and the value stays readable.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_TRUE(store.File().empty());
}

}  // namespace

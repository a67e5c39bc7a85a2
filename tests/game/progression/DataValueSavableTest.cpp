/*
 * Checks the savable values, which keep one typed value in memory under a prefixed key and touch
 * the store only on a first read, a load or a save. Each savable is given just its name and finds
 * the store through the scope the fixture holds open. Tests write raw keys to the store to see
 * what a savable reads, and read them back to see what it wrote.
 */
#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"
#include "game/progression/FloatDataValueSavable.h"
#include "game/progression/IntDataValueSavable.h"
#include "game/progression/StringDataValueSavable.h"
#include "game/progression/Vector2IntDataValueSavable.h"

using namespace Common::SavableValues;

namespace {

class DataValueSavableTest : public ::testing::Test {
protected:
    engine::KeyValueStore store;
    // Declared after the store, so it is destroyed first and never refers to a store that is gone.
    engine::KeyValueStore::CurrentScope scope{store};
};

TEST_F(DataValueSavableTest, ReadsTheStoreOnceAtTheFirstRead) {
    store.SetInt("IntDataValue Money", 5);
    IntDataValueSavable money("Money");
    store.SetInt("IntDataValue Money", 7);  // construction read nothing
    EXPECT_FALSE(money.IsLoaded());
    EXPECT_EQ(money.Value(), 7);
    store.SetInt("IntDataValue Money", 9);  // later outside changes are not seen
    EXPECT_EQ(money.Value(), 7);
    EXPECT_EQ(money.FullKey(), "IntDataValue Money");
}

TEST_F(DataValueSavableTest, EveryAssignmentAndTheLoadRaiseTheEvent) {
    store.SetString("StringDataValue Name", "stored");
    StringDataValueSavable name("Name");
    std::vector<std::string> seen;
    name.OnChangeValue.Subscribe([&](std::string v) { seen.push_back(v); });
    name.Load();
    // The same value is set twice on purpose: the event reports assignments, not differences.
    name.SetValue("a");
    name.SetValue("a");
    EXPECT_EQ(seen, (std::vector<std::string>{"stored", "a", "a"}));
    EXPECT_EQ(store.GetString("StringDataValue Name"), "stored") << "assignment must not write";
    name.Save();
    EXPECT_EQ(store.GetString("StringDataValue Name"), "a");
}

TEST_F(DataValueSavableTest, AValueSetBeforeItsFirstReadIsKept) {
    store.SetFloat("FloatDataValue Speed", 2.5f);
    FloatDataValueSavable speed("Speed");
    speed.SetValue(1.0f);
    // The read gives 1, not the stored 2.5, so the lazy load must not run over a value that was
    // already assigned.
    EXPECT_EQ(speed.Value(), 1.0f);
}

TEST_F(DataValueSavableTest, SaveCountsAsLoadedAndHasSavingFollowsTheStore) {
    IntDataValueSavable counter("Counter");
    EXPECT_FALSE(counter.HasSaving());
    counter.Save();  // saves the in-memory default without reading
    EXPECT_TRUE(counter.IsLoaded());
    EXPECT_TRUE(counter.HasSaving());
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(store.GetInt("IntDataValue Counter", -1), 0);
}

TEST_F(DataValueSavableTest, Vector2IntUsesTwoKeysAndNeedsBoth) {
    Vector2IntDataValueSavable cell("Cell");
    EXPECT_EQ(cell.Value(), (engine::Vector2Int{0, 0}));
    store.SetInt("Vector2IntXDataValue Cell", 3);
    // A new savable is needed here and below, because the first one has already read (0, 0) and
    // would not look at the store again.
    EXPECT_FALSE(Vector2IntDataValueSavable("Cell").HasSaving());
    store.SetInt("Vector2IntYDataValue Cell", 4);
    Vector2IntDataValueSavable loaded("Cell");
    EXPECT_TRUE(loaded.HasSaving());
    EXPECT_EQ(loaded.Value(), (engine::Vector2Int{3, 4}));
    loaded.SetValue({-1, 8});
    EXPECT_EQ(store.GetInt("Vector2IntXDataValue Cell"), 3);
    loaded.Save();
    EXPECT_EQ(store.GetInt("Vector2IntXDataValue Cell"), -1);
    EXPECT_EQ(store.GetInt("Vector2IntYDataValue Cell"), 8);
}

}  // namespace

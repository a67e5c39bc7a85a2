// The keys the game keeps, their defaults on a fresh install, the bool rule and the flush rules.
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "engine/storage/KeyValueStore.h"
#include "game/progression/BoolDataValueSavable.h"
#include "game/progression/IntDataValueSavable.h"
#include "game/progression/Settings.h"
#include "game/progression/Statistics.h"
#include "tests/support/TempDir.h"

using namespace Common::SavableValues;

namespace {

// Gives each test a store of its own and makes it the current one, which the static Statistics and
// Settings calls and the savables use without being handed it.
class SavedKeysTest : public ::testing::Test {
protected:
    engine::KeyValueStore store;
    engine::KeyValueStore::CurrentScope scope{store};
};

// One stored key with its value on an empty store and the calls that read and write it. Bools
// travel as 0 and 1, so one loop can check all rows.
struct KeyRow {
    const char* key;
    int fallback;
    std::function<int()> get;
    std::function<void(int)> set;  // null: read-only here (set through a savable)
};

int AsInt(bool b) {
    return b ? 1 : 0;
}

std::vector<KeyRow> Rows() {
    // Each call builds a new savable. A savable reads the store only once, so a shared one would
    // keep returning the default after the test changes the key.
    auto savedInt = [](const char* name) { return [name] { return IntDataValueSavable(name).Value(); }; };
    auto savedBool = [](const char* name) {
        return [name] { return AsInt(BoolDataValueSavable(name).Value()); };
    };
    return {
        {"Level", 1, Statistics::PlayerLevel, Statistics::SetPlayerLevel},
        {"CurrentLevelNumber", 0, Statistics::CurrentLevelIndex, Statistics::SetCurrentLevelIndex},
        {"AllLevelsCompleted", 0, [] { return AsInt(Statistics::AllLevelsCompleted()); },
         [](int v) { Statistics::SetAllLevelsCompleted(v == 1); }},
        {"ShelterLevel", 1, Statistics::ShelterLevel, Statistics::SetShelterLevel},
        {"EnergyLevel", 1, Statistics::EnergyLevel, Statistics::SetEnergyLevel},
        {"EarningsLevel", 1, Statistics::EarningsLevel, Statistics::SetEarningsLevel},
        {"Vibration", 1, [] { return AsInt(Settings::VibrationEnabled()); },
         [](int v) { Settings::SetVibrationEnabled(v == 1); }},
        {"IntDataValue Money", 0, savedInt("Money"), nullptr},
        {"IntDataValue Resource2", 0, savedInt("Resource2"), nullptr},
        {"IntDataValue Resource3", 0, savedInt("Resource3"), nullptr},
        {"BoolDataValue FirstStage", 0, savedBool("FirstStage"), nullptr},
        {"BoolDataValue SecondStage", 0, savedBool("SecondStage"), nullptr},
        {"BoolDataValue ThirdStage", 0, savedBool("ThirdStage"), nullptr},
    };
}

// For each row this proves three things in turn: the default on an empty store, that the reader
// follows this key, and that the setter, where there is one, writes this key and no other.
TEST_F(SavedKeysTest, EveryKeyHasItsDefaultAndItsExactName) {
    for (const KeyRow& row : Rows()) {
        SCOPED_TRACE(row.key);
        store.DeleteAll();
        EXPECT_EQ(row.get(), row.fallback);
        EXPECT_FALSE(store.HasKey(row.key)) << "reading must not write";
        // The reader looks at exactly this key: flip the stored value and read it back.
        // Levels read as at least 1, so theirs flips upwards; a bool's 1 flips to 0.
        const bool level = std::string_view(row.key).ends_with("Level");
        // Picks a value that differs from the default and that the reader passes through
        // unchanged: ShelterLevel goes from 1 to 2, Vibration from 1 to 0, and Money from 0 to 1.
        const int other = row.fallback == 1 ? (level ? 2 : 0) : 1;
        store.SetInt(row.key, other);
        EXPECT_EQ(row.get(), other);
        if (row.set) {
            store.DeleteAll();
            row.set(other);
            EXPECT_EQ(store.GetInt(row.key, -1), other);
            // A size of one shows that the setter wrote no second key along the way.
            EXPECT_EQ(store.Size(), 1u);
        }
    }
    EXPECT_FALSE(store.HasKey("BaseUpgrade"));
}

TEST_F(SavedKeysTest, OnlyAStoredOneIsTrue) {
    // Vibration is on by default, so a stored 2 reading as off shows that an unexpected number
    // counts as false and does not fall back to the default.
    for (int stored : {2, -1, 0}) {
        store.SetInt("AllLevelsCompleted", stored);
        store.SetInt("Vibration", stored);
        store.SetInt("BoolDataValue FirstStage", stored);
        EXPECT_FALSE(Statistics::AllLevelsCompleted()) << stored;
        EXPECT_FALSE(Settings::VibrationEnabled()) << stored;
        EXPECT_FALSE(BoolDataValueSavable("FirstStage").Value()) << stored;
    }
    // A saved bool writes 1 and 0.
    BoolDataValueSavable flag("FirstStage");
    flag.SetValue(true);
    flag.Save();
    EXPECT_EQ(store.GetInt("BoolDataValue FirstStage"), 1);
    flag.SetValue(false);
    flag.Save();
    EXPECT_EQ(store.GetInt("BoolDataValue FirstStage"), 0);
}

TEST_F(SavedKeysTest, StatisticsFlushEveryWriteOthersDoNot) {
    Statistics::SetShelterLevel(2);
    Statistics::SetEnergyLevel(3);
    // Two writes and nothing pending: each statistic is flushed by its own setter.
    EXPECT_EQ(store.PendingCount(), 0u);

    Settings::SetVibrationEnabled(false);
    EXPECT_EQ(store.PendingCount(), 1u);
    IntDataValueSavable money("Money");
    money.SetValue(10);
    money.Save();
    // The setting and the money are both still waiting, so the explicit Save only hands its value
    // to the store and does not flush it.
    EXPECT_EQ(store.PendingCount(), 2u);
}

// The file itself: a second connection sees what a crash right now would leave.
TEST(SavedKeysFile, OnlyStatisticsReachTheFileAtOnce) {
    // Declared before the stores, so the directory outlives both connections to the file inside
    // it.
    testsupport::TempDir dir;
    const auto file = dir.Path() / "store.db";
    engine::KeyValueStore store(file);
    engine::KeyValueStore::CurrentScope scope(store);
    Statistics::SetPlayerLevel(5);
    Settings::SetVibrationEnabled(false);
    // Opened while the first store is still alive, so nothing that closing it might write can be
    // mistaken for an immediate flush.
    engine::KeyValueStore reader(file);
    EXPECT_EQ(reader.GetInt("Level"), 5);
    EXPECT_FALSE(reader.HasKey("Vibration"));
}

}  // namespace

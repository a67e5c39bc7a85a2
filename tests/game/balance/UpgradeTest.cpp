/*
 * Covers the upgrade arithmetic and the layers built on it. A StatInfo turns a level into a price
 * and a value, an UpgradableStat holds the current level and enforces the limits, and a
 * BaseUpgrade groups three stats and converts their levels to and from a text record. When a
 * record can't be read, the levels come from Statistics instead. Tests of the grouped stats use a
 * store of their own, because both the levels and the money are kept there.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "game/progression/BaseUpgrade.h"
#include "game/progression/Statistics.h"
#include "tests/game/balance/ProgressFixture.h"

namespace {

TEST(StatInfoTest, PricesAreRepeatedSinglePrecisionProductsTruncated) {
    StatInfo defaults;
    std::vector<int> prices;
    // The default price is 10, multiplied by 1.5 for each level above 1. Level 4 gives 33.75 and
    // shows 33, while level 5 gives 50.625: the fraction is dropped only from the result and is
    // carried on between levels. Multiplying the truncated 33 would give 49.
    for (int level = 1; level <= 8; ++level) prices.push_back(defaults.GetPrice(level));
    EXPECT_EQ(prices, (std::vector<int>{10, 15, 22, 33, 50, 75, 113, 170}));

    // 25 x 1.4f: a double-precision power gives 34 at level 2 and a float power 48 at level 3.
    StatInfo shelter(200, 40, 25, 1.4f, false, 5);
    EXPECT_EQ(shelter.GetPrice(2), 35);
    EXPECT_EQ(shelter.GetPrice(3), 49);
    // 25 x 1.4 x 1.4 x 1.4 is about 68.6, truncated to 68.
    EXPECT_EQ(shelter.GetPrice(4), 68);
}

// Level 1 applies the multiplier zero times, so even a multiplier of 0 leaves the start price of
// 10; level 2 applies it once and gets 0.
TEST(StatInfoTest, LevelOneCostsTheStartPriceWhateverTheMultiplier) {
    StatInfo free(2, 0, 10, 0.0f, false, 5);
    EXPECT_EQ(free.GetPrice(1), 10);
    EXPECT_EQ(free.GetPrice(2), 0);
}

TEST(StatInfoTest, APricePastTheIntRangeIsUnaffordableNotNegative) {
    StatInfo endless;  // 10 x 1.5^(L-1) passes 2^31 near level 48
    EXPECT_GT(endless.GetPrice(47), 0);
    // About 2.4e11 at level 60. Converting a float that large to int is undefined in C++, so the
    // limit has to be applied before the conversion.
    EXPECT_EQ(endless.GetPrice(60), INT_MAX);
    EXPECT_EQ(endless.GetPrice(INT_MAX), INT_MAX);
}

TEST(StatInfoTest, ValuesGrowByTheStepAndNextValueIsOneLevelUp) {
    StatInfo shelter(200, 40, 25, 1.4f, false, 5);
    EXPECT_EQ(shelter.StartValue(), 200);
    EXPECT_EQ(shelter.GetValue(1), 200);
    // Two steps above level 1: 200 + 2 x 40 = 280.
    EXPECT_EQ(shelter.GetValue(3), 280);
    for (int level : {1, 2, 7})
        EXPECT_EQ(shelter.GetNextValue(level), shelter.GetValue(level + 1)) << "level " << level;
    EXPECT_EQ(shelter.GetValue(INT_MAX), INT_MAX) << "saturates instead of wrapping";
}

TEST(StatInfoTest, MaxLevelIsTheLargestIntWithoutATop) {
    // The last argument, 5, is the top level and counts only when the flag before it is true.
    EXPECT_EQ(StatInfo(2, 0, 10, 1.5f, false, 5).MaxLevel(), INT_MAX);
    EXPECT_EQ(StatInfo(2, 0, 10, 1.5f, true, 5).MaxLevel(), 5);
}

TEST(UpgradableStatTest, RefusesLevelsBelowOne) {
    StatInfo info;
    for (int level : {0, -3}) {
        try {
            UpgradableStat stat(info, level);
            // Reached only if the constructor didn't throw; FAIL also leaves the test at once.
            FAIL() << "level " << level << " accepted";
        } catch (const engine::ArgumentOutOfRangeError& e) {
            EXPECT_STREQ(e.what(), "Level must be greater then 0");
            EXPECT_EQ(e.Parameter(), "level");
        }
    }
    UpgradableStat stat(info);
    EXPECT_EQ(stat.Level(), 1);
    EXPECT_THROW(stat.SetLevel(0), engine::ArgumentOutOfRangeError);
    // The refused SetLevel left the old level in place.
    EXPECT_EQ(stat.Level(), 1);
}

TEST(UpgradableStatTest, UpgradesUpToTheTopLevelAndRaisesUpgraded) {
    StatInfo capped(10, 2, 40, 1.5f, true, 5);
    UpgradableStat stat(capped, 4);
    // Three steps of 2 above the start value: 10 + 3 x 2 = 16.
    EXPECT_EQ(stat.Value(), 16);
    EXPECT_EQ(stat.NextValue(), 18);
    EXPECT_EQ(stat.Price(), capped.GetPrice(4));
    std::vector<int> raised;
    // The handler captures locals by reference, which works because the stat and the list live in
    // the same test.
    stat.Upgraded.Subscribe([&](UpgradableStat& s, int level) {
        EXPECT_EQ(&s, &stat);
        EXPECT_EQ(s.Level(), level) << "raised after the level changed";
        raised.push_back(level);
    });
    ASSERT_TRUE(stat.CanBeUpgraded());
    stat.Upgrade();
    EXPECT_EQ(raised, std::vector<int>{5});
    EXPECT_FALSE(stat.CanBeUpgraded());
    EXPECT_EQ(stat.Price(), capped.GetPrice(5)) << "the top level still shows its price";
    try {
        stat.Upgrade();
        FAIL() << "upgraded past the top";
    } catch (const engine::InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Stat is already at max level");
    }
    EXPECT_EQ(stat.Level(), 5);
    // The failed upgrade raised nothing, so the list still holds the single 5.
    EXPECT_EQ(raised.size(), 1u);

    StatInfo endless;
    UpgradableStat open(endless, 1000);
    EXPECT_TRUE(open.CanBeUpgraded());
}

class BaseUpgradeTest : public ProgressFixture {
protected:
    // Shelter and Energy stop at level 5; Earnings has no top because its flag is false.
    BaseUpgradeData data{StatInfo(200, 40, 25, 1.4f, true, 5), StatInfo(10, 2, 40, 1.5f, true, 5),
                         StatInfo(20, 6, 30, 1.35f, false, 5)};

    static std::vector<int> Levels(const BaseUpgrade& upgrade) {
        return {upgrade.ShelterStat().Level(), upgrade.EnergyStat().Level(), upgrade.EarningsStat().Level()};
    }
    void SetStatistics(int shelter, int energy, int earnings) {
        Statistics::SetShelterLevel(shelter);
        Statistics::SetEnergyLevel(energy);
        Statistics::SetEarningsLevel(earnings);
    }
    // Writing the key is not enough once a counter exists, since the counter keeps its own amount.
    // LoadData makes it take the stored one.
    void SetMoney(int amount) {
        store.SetInt("IntDataValue Money", amount);
        ResourceHandler::LoadData(Enums::ResourceType::Money);
    }
};

TEST_F(BaseUpgradeTest, SerializesTheLevelsAndReadsThemBack) {
    const std::vector<int> levels{3, 1, 2};
    BaseUpgrade upgrade(data, levels);
    EXPECT_EQ(upgrade.Serialize(), "3;1;2");
    // The stats point at the StatInfo objects inside data rather than at copies, so data must
    // outlive the upgrade.
    EXPECT_EQ(&upgrade.ShelterStat().StatInfo(), &data.ShelterStatInfo());
    EXPECT_EQ(&upgrade.EarningsStat().StatInfo(), &data.EarningsStatInfo());

    engine::LogCapture log;
    EXPECT_EQ(Levels(*BaseUpgrade::Deserialize(data, "3;1;2")), levels);
    EXPECT_EQ(Levels(*BaseUpgrade::Deserialize(data, "1;1;1")), (std::vector<int>{1, 1, 1}));
    // Spaces around a number and a leading plus sign are accepted without a warning.
    EXPECT_EQ(Levels(*BaseUpgrade::Deserialize(data, " 4; +2 ;3")), (std::vector<int>{4, 2, 3}));
    EXPECT_TRUE(log.Lines().empty());

    SetStatistics(1, 1, 1);
    EXPECT_EQ(BaseUpgrade(data).Serialize(), "1;1;1");
}

TEST_F(BaseUpgradeTest, ADamagedRecordFallsBackToTheLevelsInStatistics) {
    // None of the broken records spells out 4, 2, 3, so a partly applied record would show:
    // keeping the first field of "3;x;2" would give 3 instead of 4.
    SetStatistics(4, 2, 3);
    // Covers a wrong number of fields, empty or non-numeric fields, levels below 1, a number too
    // large for int, decimals, exponents and quotes. One bad field rejects the whole record.
    const std::string broken[] = {"",      "3;1",    "3;1;2;4",         "3;x;2",   "3;;2",    "3;1;2;",
                                  "0;1;1", "-1;2;3", "99999999999;1;1", "3.5;1;2", "1e2;1;1", "\"3;1;2\""};
    for (const std::string& text : broken) {
        // A new capture for each record, so that the count of 1 belongs to this record alone.
        engine::LogCapture log;
        auto upgrade = BaseUpgrade::Deserialize(data, text);
        EXPECT_EQ(Levels(*upgrade), (std::vector<int>{4, 2, 3})) << "record \"" << text << "\"";
        EXPECT_EQ(log.Count("BaseUpgrade record"), 1u) << "record \"" << text << "\"";
        ASSERT_FALSE(log.Lines().empty());
        EXPECT_EQ(log.Lines().front().level, engine::LogLevel::Warning);
    }
    EXPECT_EQ(Statistics::ShelterLevel(), 4) << "the saved levels are untouched";
    EXPECT_EQ(Statistics::EnergyLevel(), 2);
    EXPECT_EQ(Statistics::EarningsLevel(), 3);
}

TEST_F(BaseUpgradeTest, AStoredLevelBelowOneStartsTheStatAtOne) {
    store.SetInt("EnergyLevel", 0);  // an edited store
    engine::LogCapture log;
    BaseUpgrade upgrade(data);
    // Shelter and Earnings have no key in this store and also start at 1.
    EXPECT_EQ(Levels(upgrade), (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "EnergyLevel"));
    EXPECT_EQ(store.GetInt("EnergyLevel"), 0) << "nothing is written back";
}

TEST_F(BaseUpgradeTest, HasUpgradeNeedsTheMoneyAndALevelBelowTheTop) {
    // Prices at level 1: Shelter 25, Energy 40, Earnings 30.
    SetStatistics(1, 1, 1);
    // Shelter is the cheapest at 25, so 24 buys nothing and 25 is just enough: a price equal to
    // the money counts as affordable.
    SetMoney(24);
    EXPECT_FALSE(data.HasUpgrade());
    SetMoney(25);
    EXPECT_TRUE(data.HasUpgrade());

    // Shelter and Energy at their top (5): only Earnings (level 3 costs 54) can still qualify.
    SetStatistics(5, 5, 3);
    // Earnings at level 3 comes to 30 x 1.35 x 1.35 = 54.675, truncated to 54, so 53 and 54 lie on
    // either side of the limit.
    SetMoney(53);
    EXPECT_FALSE(data.HasUpgrade()) << "stats at the top never count, however rich the player is";
    SetMoney(54);
    EXPECT_TRUE(data.HasUpgrade());
    EXPECT_TRUE(BaseUpgradeData::HasEnoughMoney(54));
    EXPECT_FALSE(BaseUpgradeData::HasEnoughMoney(55));
}

}  // namespace

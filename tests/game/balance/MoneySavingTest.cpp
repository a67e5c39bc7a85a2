// Money is saved the moment it is credited or spent, together with what it bought, so a quit at
// any moment after a purchase or a level's pay neither loses nor duplicates money; the upgrade
// record gives way to Statistics where the two disagree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/progression/BaseUpgrade.h"
#include "game/progression/LevelEndEarnings.h"
#include "game/progression/SaveSystem.h"
#include "game/progression/StatUpgradePurchase.h"
#include "game/progression/Statistics.h"
#include "tests/game/balance/ProgressFixture.h"

namespace {

using Money = Enums::ResourceType;

class MoneySavingTest : public ProgressFixture {
protected:
    // Shelter 25, Energy 40, Earnings 30 at level 1; Energy tops out at 2.
    BaseUpgradeData data{StatInfo(200, 40, 25, 1.4f, true, 5), StatInfo(10, 2, 40, 1.5f, true, 2),
                         StatInfo(20, 6, 30, 1.35f, false, 5)};

    // Reads the store directly and not the counter in memory. The default of -1 tells money that
    // was never saved from a saved 0.
    int SavedMoney() const { return store.GetInt("IntDataValue Money", -1); }
    // Gives the levels as shelter;energy;earnings, or an empty string when no record has been
    // saved.
    std::string SavedRecord() {
        std::string text;
        SaveSystem::TryLoad<std::string>(BaseUpgrade::kSaveKey, text);
        return text;
    }
    // What a fresh start of the program reads.
    void Restart() { ResourceHandler::ForgetCounters(); }
};

TEST_F(MoneySavingTest, APurchaseIsSavedWholeAtOnce) {
    store.SetInt("IntDataValue Money", 100);
    auto upgrade = BaseUpgrade::LoadSaved(data);
    ASSERT_TRUE(StatUpgradePurchase::TryBuy(*upgrade, UpgradeType::Energy));
    // No write is still waiting, so a quit right here would lose nothing. Energy costs 40 at level
    // 1, which leaves 100 - 40 = 60.
    EXPECT_EQ(store.PendingCount(), 0u) << "everything flushed";
    EXPECT_EQ(SavedMoney(), 60);
    EXPECT_EQ(Statistics::EnergyLevel(), 2);
    EXPECT_EQ(Statistics::ShelterLevel(), 1);
    EXPECT_EQ(Statistics::EarningsLevel(), 1);
    EXPECT_EQ(SavedRecord(), "1;2;1");

    // Forgetting the counters forces the next read to come from the store, as after a new start of
    // the program.
    Restart();
    EXPECT_EQ(ResourceHandler::GetResourceCount(Money::Money), 60) << "neither refunded nor lost";
    EXPECT_EQ(BaseUpgrade::LoadSaved(data)->EnergyStat().Level(), 2);
}

TEST_F(MoneySavingTest, ARefusedPurchaseChangesNothing) {
    store.SetInt("IntDataValue Money", 39);
    // Empties the queue of pending writes first, so that a count of 0 after the refusal proves
    // that the refused purchase wrote nothing.
    store.Flush();
    auto upgrade = BaseUpgrade::LoadSaved(data);
    int events = 0;
    // The event is static and the handler refers to a local variable, so it has to be unsubscribed
    // before the test ends.
    auto token = ResourceHandler::OnValueChanged.Subscribe([&](Money, int) { ++events; });
    EXPECT_FALSE(StatUpgradePurchase::TryBuy(*upgrade, UpgradeType::Energy)) << "40 needed";
    EXPECT_EQ(Statistics::EnergyLevel(), 1);
    EXPECT_EQ(SavedRecord(), "");
    EXPECT_EQ(store.PendingCount(), 0u);
    store.SetInt("IntDataValue Money", 1000);
    // The counter still holds the 39 it read earlier; without this the new balance of 1000 would
    // not be seen.
    Restart();
    ASSERT_TRUE(StatUpgradePurchase::TryBuy(*upgrade, UpgradeType::Energy));
    // There are 960 left, so it is the level limit of 2 and not the price that refuses this one.
    EXPECT_FALSE(StatUpgradePurchase::TryBuy(*upgrade, UpgradeType::Energy)) << "at the top level";
    // Only the successful purchase changed the money; neither refusal raised an event.
    EXPECT_EQ(events, 1);
    EXPECT_EQ(SavedMoney(), 960);
    EXPECT_EQ(Statistics::EnergyLevel(), 2);
    ResourceHandler::OnValueChanged.Unsubscribe(token);
}

TEST_F(MoneySavingTest, ALevelPaysByOutcomeAndSavesThePayAtOnce) {
    struct Case {
        LevelOutcome outcome;
        int playerLevel, earningsLevel;
        int paid;  // -1: nothing credited
    };
    // Earnings are worth 20 + 6 (level - 1).
    const Case cases[] = {
        {LevelOutcome::Victory, 2, 1, 20}, {LevelOutcome::Defeat, 2, 1, 5},  // 20 / 4
        {LevelOutcome::Defeat, 5, 2, 6},                                     // 26 / 4 = 6.5, truncated
        {LevelOutcome::Defeat, 1, 3, -1},  {LevelOutcome::Victory, 1, 1, -1},
    };
    // At player level 1 nothing is paid for either outcome, even where earnings level 3 would make
    // a defeat worth 32 / 4 = 8. An empty result is mapped to -1 to keep it apart from a pay of 0.
    for (const Case& c : cases) {
        // Starting from 7 shows that the pay is added and does not replace the balance: a pay of 6
        // must give 13.
        store.SetInt("IntDataValue Money", 7);
        Restart();
        Statistics::SetPlayerLevel(c.playerLevel);
        Statistics::SetEarningsLevel(c.earningsLevel);
        const std::optional<int> paid = LevelEndEarnings::Credit(c.outcome, data);
        EXPECT_EQ(paid.value_or(-1), c.paid) << "player level " << c.playerLevel;
        EXPECT_EQ(store.PendingCount(), 0u);
        // Makes the check below read the saved amount, not the one in memory.
        Restart();
        EXPECT_EQ(ResourceHandler::GetResourceCount(Money::Money), 7 + std::max(c.paid, 0));
    }
}

TEST_F(MoneySavingTest, StatisticsHoldsWhereTheRecordDisagrees) {
    Statistics::SetShelterLevel(4);
    Statistics::SetEnergyLevel(2);
    Statistics::SetEarningsLevel(3);
    {
        // In a scope of its own, so this capture ends before the next begins. A missing record is
        // no disagreement: the levels come from Statistics without a warning.
        engine::LogCapture log;
        EXPECT_EQ(BaseUpgrade::LoadSaved(data)->Serialize(), "4;2;3") << "no record yet";
        EXPECT_TRUE(log.Lines().empty());
    }
    SaveSystem::Save<std::string>(BaseUpgrade::kSaveKey, "3;2;3");  // a quit between the two saves
    engine::LogCapture log;
    auto upgrade = BaseUpgrade::LoadSaved(data);
    EXPECT_EQ(upgrade->Serialize(), "4;2;3");
    EXPECT_EQ(log.Count("disagrees with Statistics"), 1u);
    EXPECT_EQ(SavedRecord(), "4;2;3") << "the record is mended";
    log.Clear();
    // Loading again shows that the correction was saved: had only the object in memory been
    // changed, the warning would come back.
    BaseUpgrade::LoadSaved(data);
    EXPECT_TRUE(log.Lines().empty()) << "they agree now";
}

}  // namespace

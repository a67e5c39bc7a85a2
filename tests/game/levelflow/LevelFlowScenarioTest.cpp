// The whole loop a player goes through, on both level managers: boot, the saved level, a win, the
// next level, a loss, the same level again, then past the last level with the randomizer.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "game/gameplay/level/Level.h"
#include "game/progression/Statistics.h"
#include "tests/game/levelflow/LevelFlowFixture.h"

namespace levelflow {
namespace {

using Infrastructure::LevelManagerBaseType;

class LevelFlowScenario : public ::testing::TestWithParam<LevelManagerBaseType> {};

// One full win: tap to play, every enemy destroyed, continue, the next level loaded.
void WinAndContinue(LevelFlowFixture& f) {
    f.UI().OnTapToPlayClicked.Raise();
    f.Win();
    f.UI().OnContinueClicked.Raise();
    f.WaitForLoad();
}

TEST_P(LevelFlowScenario, WinLoseAndRandomRoundsPastTheLastLevel) {
    engine::Random::Global().Seed(7);
    LevelFlowFixture f({.kind = GetParam(), .levels = 3, .randomizer = true});
    f.Store().SetInt("CurrentLevelNumber", 1);
    f.WaitForLoad();

    // The saved level, loaded only once its own loaded phase ran.
    EXPECT_EQ(f.CurrentLevelName(), "L1");
    EXPECT_EQ(f.UI().initCalls, 1);
    EXPECT_TRUE(f.CurrentLevel().IsLoaded());
    EXPECT_FALSE(f.CurrentLevel().LevelStarted());
    EXPECT_EQ(f.analytics.calls.front(), "SetUniqueLevelsCount 3");
    EXPECT_EQ(f.analytics.Count("LevelStart 1 default easy"), 1);

    // Win: number and index advance and are saved before the victory signal.
    f.UI().OnTapToPlayClicked.Raise();
    EXPECT_TRUE(f.CurrentLevel().LevelStarted());
    f.Win();
    EXPECT_EQ(f.UI().completed, 1);
    EXPECT_EQ(Statistics::PlayerLevel(), 2);
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 2);
    EXPECT_EQ(f.Store().PendingCount(), 0u) << "progress is flushed at once";
    EXPECT_EQ(f.analytics.Count("LevelWin 0"), 1);
    EXPECT_EQ(f.rateUs.sessions, 1);
    f.UI().OnContinueClicked.Raise();
    EXPECT_EQ(f.ads.placements.back(), "Next Level");
    f.WaitForLoad();
    EXPECT_EQ(f.CurrentLevelName(), "L2");

    // Loss: nothing advances, restart loads the same level.
    f.UI().OnTapToPlayClicked.Raise();
    f.Lose();
    EXPECT_EQ(f.UI().lost, 1);
    EXPECT_EQ(f.analytics.Count("LevelFailed 0 0"), 1);
    f.UI().OnRestartOnLoseClicked.Raise();
    EXPECT_EQ(f.ads.placements.back(), "Restart");
    EXPECT_EQ(f.analytics.Count("LevelRestart false"), 1);
    f.WaitForLoad();
    EXPECT_EQ(f.CurrentLevelName(), "L2");
    EXPECT_EQ(Statistics::PlayerLevel(), 2);
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 2);
    EXPECT_FALSE(Statistics::AllLevelsCompleted());

    // Past the last level: every later level comes from the no-repeat randomizer.
    std::vector<int> picked;
    for (int i = 0; i < 9; ++i) {
        WinAndContinue(f);
        picked.push_back(f.Manager().CurrentLevelIndex());
        EXPECT_EQ(f.CurrentLevelName(), LevelFlowFixture::LevelName(picked.back()));
        EXPECT_EQ(Statistics::CurrentLevelIndex(), picked.back());
    }
    EXPECT_TRUE(Statistics::AllLevelsCompleted());
    EXPECT_EQ(Statistics::PlayerLevel(), 11);
    for (std::size_t round = 0; round < 3; ++round) {
        std::set<int> seen(picked.begin() + round * 3, picked.begin() + round * 3 + 3);
        EXPECT_EQ(seen, (std::set<int>{0, 1, 2})) << "round " << round;
    }
    for (std::size_t i = 1; i < picked.size(); ++i) EXPECT_NE(picked[i], picked[i - 1]) << "at " << i;
    EXPECT_TRUE(f.UI().levelWasLoadedOnSignal) << "a loaded signal came before the level's loaded phase";
}

INSTANTIATE_TEST_SUITE_P(BothManagers, LevelFlowScenario,
                         ::testing::Values(LevelManagerBaseType::Templates, LevelManagerBaseType::Scenes),
                         [](const auto& info) {
                             return info.param == LevelManagerBaseType::Scenes ? "Scenes" : "Templates";
                         });

// Without the randomizer the list repeats in order and the wrap is saved.
TEST(LevelFlow, WithoutTheRandomizerTheLevelsRepeatInOrder) {
    LevelFlowFixture f({.levels = 3, .randomizer = false});
    f.WaitForLoad();
    std::vector<int> order{f.Manager().CurrentLevelIndex()};
    for (int i = 0; i < 4; ++i) {
        WinAndContinue(f);
        order.push_back(f.Manager().CurrentLevelIndex());
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_TRUE(Statistics::AllLevelsCompleted());
    EXPECT_EQ(Statistics::PlayerLevel(), 5);
}

}  // namespace
}  // namespace levelflow

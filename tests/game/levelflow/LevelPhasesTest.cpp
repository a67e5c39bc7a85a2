// The level's phases as its systems see them, and its one ending.
#include <gtest/gtest.h>

#include "game/gameplay/entities/factories/PlacementStock.h"

#include "game/gameplay/level/GameLevelSystem.h"
#include "game/gameplay/level/LevelStatistics.h"

#include <algorithm>

#include "engine/di/Container.h"
#include "game/gameplay/entities/Enemy.h"
#include "game/gameplay/entities/Health.h"
#include "game/gameplay/entities/Unit.h"
#include "game/gameplay/level/Level.h"
#include "game/gameplay/waves/EnemyWaveSystem.h"
#include "game/infrastructure/installers/LevelContext.h"
#include "game/progression/EarningsSystem.h"
#include "tests/game/levelflow/LevelFlowFixture.h"

namespace levelflow {
namespace {

using Log = std::vector<std::string>;

// Position of the first matching entry, or -1 if there is none. Since -1 is below every real
// position, a "less than" check on a missing entry could pass by accident, so check for -1 first.
int Index(const Log& log, const std::string& entry) {
    auto it = std::find(log.begin(), log.end(), entry);
    return it == log.end() ? -1 : static_cast<int>(it - log.begin());
}

// Looks the system up in the scope of the level that is current at the time of the call. It needs
// a fixture with testSystems on, and the reference must not be kept across a level load, because
// each level has its own scope.
SystemA& A(LevelFlowFixture& f) {
    return f.CurrentLevel()
        .GetNode()
        .GetComponent<Infrastructure::Installers::LevelContext>()
        ->Scope()
        ->Resolve<SystemA>();
}

TEST(LevelPhases, SystemsSeeLoadedAfterTheNavMeshesThenStartedThenFinishedInOrder) {
    LevelFlowFixture f({.testSystems = true});
    f.WaitForLoad();
    auto& systems = f.CurrentLevel().Systems().Systems();
    // The level installer's own systems (hand and drawing, earnings, statistics, the placement
    // stock), the test's two, the wave system.
    ASSERT_EQ(systems.size(), 7u);
    // The order of this list is the order in which systems hear each phase, so the positions are
    // checked one by one. The size was asserted first, which keeps the indexing up to 6 in range.
    EXPECT_NE(dynamic_cast<GameLevelSystem*>(systems[0]), nullptr);
    EXPECT_NE(dynamic_cast<EarningsSystem*>(systems[1]), nullptr);
    EXPECT_NE(dynamic_cast<Gameplay::LevelStatistics*>(systems[2]), nullptr);
    EXPECT_NE(dynamic_cast<Gameplay::Entities::PlacementStock*>(systems[3]), nullptr);
    EXPECT_NE(dynamic_cast<SystemA*>(systems[4]), nullptr);
    EXPECT_NE(dynamic_cast<SystemB*>(systems[5]), nullptr);
    // The cast gives both sides the same base pointer type, so the comparison is about identity:
    // the wave system in the list is the very object found in the level.
    EXPECT_EQ(systems[6], static_cast<Infrastructure::Systems::ISystem*>(&f.Waves()));
    EXPECT_TRUE(A(f).navBuiltWhenLoaded);

    const int framesBeforeStart = A(f).frames;
    EXPECT_GT(framesBeforeStart, 0) << "frame updates run while the level waits for the tap";
    f.UI().OnTapToPlayClicked.Raise();
    EXPECT_TRUE(f.Waves().Running());
    f.Win();
    EXPECT_FALSE(f.Waves().Running());
    const int framesAtEnd = A(f).frames;
    f.Frames(3);
    // Exactly one update per frame: three more frames add three to the count.
    EXPECT_EQ(A(f).frames, framesAtEnd + 3) << "frame updates continue after the end";

    const Log& log = RecordingSystem::log;
    // The whole log is compared, so a repeated phase, an extra entry or B running ahead of A fails
    // here. No unloading entry is expected, as the level is still in place.
    EXPECT_EQ(log, (Log{"A.created", "B.created", "A.loaded", "B.loaded", "A.started", "B.started",
                        "A.finished", "B.finished"}));
}

// Tries both orders of winning and losing; the first ending must count and the second must change
// nothing.
TEST(LevelPhases, OneEndingPerLevel) {
    struct Case {
        const char* name;
        bool loseFirst;
    };
    for (Case c : {Case{"lost, then all destroyed", true}, Case{"won, then the Shelter destroyed", false}}) {
        SCOPED_TRACE(c.name);
        LevelFlowFixture f({.testSystems = true});
        f.WaitForLoad();
        int completed = 0, losing = 0;
        // Subscribed on the level itself, since the UI's counters alone would not show a second
        // signal that was stopped on the way.
        f.CurrentLevel().OnLevelCompleted.Subscribe([&] { ++completed; });
        f.CurrentLevel().OnLevelLosing.Subscribe([&] { ++losing; });
        f.UI().OnTapToPlayClicked.Raise();
        if (c.loseFirst) {
            f.Lose();
            f.Win();
        } else {
            f.Win();
            f.Lose();
        }
        EXPECT_EQ(completed, c.loseFirst ? 0 : 1);
        EXPECT_EQ(losing, c.loseFirst ? 1 : 0);
        // The log is static and shared by both cases, so a count of 1 in the second case also
        // needs the new fixture to start with an empty log.
        EXPECT_EQ(std::count(RecordingSystem::log.begin(), RecordingSystem::log.end(), "A.finished"), 1);
        EXPECT_EQ(f.UI().completed + f.UI().lost, 1);
    }
}

// Both endings are tried on a loaded level that has not been tapped, and neither may reach the UI.
TEST(LevelPhases, NothingEndsTheLevelBeforeTapToPlay) {
    LevelFlowFixture f({});
    f.WaitForLoad();
    f.Win();
    f.Lose();
    EXPECT_EQ(f.UI().completed + f.UI().lost, 0);
}

TEST(LevelPhases, TheEndStopsEveryFighterOnTheField) {
    LevelFlowFixture f({});
    f.WaitForLoad();
    // The fighters are placed under the level's own node, so they belong to the level that is
    // about to end.
    engine::Node& field = f.CurrentLevel().GetNode().CreateChild("Field");
    auto& scope =
        *f.CurrentLevel().GetNode().GetComponent<Infrastructure::Installers::LevelContext>()->Scope();
    std::vector<Gameplay::Entities::Agent*> agents;
    for (int i = 0; i < 2; ++i) {
        engine::Node& e = field.CreateChild("Enemy");
        e.AddComponent<Gameplay::Entities::Health>();
        auto& enemy = e.AddComponent<Gameplay::Entities::Enemy>();
        // The factories are bypassed here, so the enemy's dependencies are injected by hand from
        // the level scope.
        scope.Inject(enemy, &Gameplay::Entities::Enemy::Construct);
        agents.push_back(&enemy);
        engine::Node& u = field.CreateChild("Unit");
        u.AddComponent<Gameplay::Entities::Health>();
        agents.push_back(&u.AddComponent<Gameplay::Entities::Unit>());
    }
    f.UI().OnTapToPlayClicked.Raise();
    // Checked before the loss as well, otherwise agents that were stopped from the start would
    // pass the test.
    for (auto* agent : agents) EXPECT_FALSE(agent->IsStopped());
    f.Lose();
    for (auto* agent : agents) EXPECT_TRUE(agent->IsStopped());
    for (auto* agent : agents)
        EXPECT_TRUE(agent->GetNode().ActiveSelf()) << "stopped agents stay on the field";
}

// Restarting in the middle of play drops the level without a win or a loss, so its systems go from
// started straight to unloading.
TEST(LevelPhases, ALevelLeftUnfinishedHearsUnloadingAndNoFinish) {
    LevelFlowFixture f({.testSystems = true});
    f.WaitForLoad();
    f.UI().OnTapToPlayClicked.Raise();
    f.UI().OnRestartInGameClicked.Raise();
    f.WaitForLoad();
    const Log& log = RecordingSystem::log;
    EXPECT_EQ(Index(log, "A.finished"), -1);
    // An ASSERT, because the comparisons below mean nothing if the entry is missing.
    ASSERT_NE(Index(log, "A.unloading"), -1);
    EXPECT_LT(Index(log, "A.started"), Index(log, "A.unloading"));
    // The last position is size - 1, so a smaller one means that something was logged after B
    // unloaded, namely by the systems of the reloaded level.
    EXPECT_LT(Index(log, "B.unloading"), static_cast<int>(log.size()) - 1)
        << "the next level's systems come after";
}

}  // namespace
}  // namespace levelflow

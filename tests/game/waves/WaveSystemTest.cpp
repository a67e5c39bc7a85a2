// The wave sequence on the real enemy templates, stepped with the fixed frame: its timing, the
// clear-field wait, the picking order, where enemies appear, and when the level counts as cleared.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Vector3.h"
#include "game/gameplay/entities/Health.h"
#include "tests/game/waves/WaveFixture.h"

namespace wavetest {
namespace {

using WaveSystem = WaveField;

TEST_F(WaveSystem, TheTimingExampleHoldsToTheFrame) {
    auto& spawn = AddSpawnPoint("Gate", {0, 0, 0});
    // A: wait 2, three enemies 0.5 apart, next in 4; B: wait 1, two enemies 1 apart.
    Start(
        {Wave(spawn, 2, 0.5f, 4, {{AgentType::MeleeA, 3}}), Wave(spawn, 1, 1, 4, {{AgentType::MeleeA, 2}})});
    Step(12 * 60);
    EXPECT_EQ(log, (Log{"hide@0", "available 2@0", "targets 2@0",
                        // A announced at 1 s, comes at 3.0 s, spawned by 4.5 s
                        "expected Gate@60", "mark Gate@60", "spawning started@60", "unmark Gate@180",
                        "current 0@180", "spawn MeleeA@180", "spawn MeleeA@210", "spawn MeleeA@240",
                        "wave spawned@270",
                        // B announced 4 s later, comes at 9.5 s; spawning ends at 11.5 s
                        "expected Gate@510", "mark Gate@510", "unmark Gate@570", "current 1@570",
                        "spawn MeleeA@570", "spawn MeleeA@630", "wave spawned@690", "spawning ended@690"}));

    // The level is cleared by the last death after that, reported after that enemy's own death.
    log.clear();
    for (Enemy* enemy : spawned) Kill(*enemy);
    Step();
    EXPECT_EQ(log, (Log{"died MeleeA@720", "died MeleeA@720", "died MeleeA@720", "died MeleeA@720",
                        "died MeleeA@720", "hide@720", "all destroyed@720"}));
}

TEST_F(WaveSystem, NoIntervalWaitsForAClearFieldBeforeTheNextWave) {
    auto& spawn = AddSpawnPoint("Gate", {0, 0, 0});
    Start({Wave(spawn, 0, 0.1f, 0, {{AgentType::MeleeA, 2}}),
           Wave(spawn, 0, 0.1f, 0, {{AgentType::MeleeA, 1}}),
           Wave(spawn, 0, 0.1f, 0, {{AgentType::MeleeA, 1}})});
    Step(5 * 60);
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(FrameOf("expected"), 60);
    Kill(*spawned[0]);
    Step(60);
    EXPECT_EQ(spawned.size(), 2u) << "one enemy still stands: the second wave waits";
    Kill(*spawned[1]);
    const int killedAt = frame;
    Step(60);
    const std::vector<int> announced = FramesOf("expected");
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_GT(announced[1], killedAt);
    EXPECT_LE(announced[1], FramesOf("died").back() + 1)
        << "the next wave is announced at most a frame after the last death";
    EXPECT_EQ(spawned.size(), 3u);
}

TEST_F(WaveSystem, MultiplePickingsSpawnInOrderWithinOneUnitOfTheirPointFacingItsWay) {
    auto& east = AddSpawnPoint("East", {6, 0, 4}, 270);
    Start({Wave(east, 0.5f, 0.25f, 1, {{AgentType::ArcherA, 2}, {AgentType::MeleeA, 3}})});
    // Built while the level loads; each spawn wakes one.
    const engine::Node* stock = waves->GetNode().Find("EnemyStock");
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->ChildCount(), 5u);
    Step(4 * 60);
    EXPECT_EQ(stock->ChildCount(), 0u);
    for (const Enemy* enemy : spawned) EXPECT_EQ(enemy->GetNode().Parent(), &east.GetNode());
    std::vector<std::string> spawns;
    for (const std::string& entry : log)
        if (entry.rfind("spawn ", 0) == 0) spawns.push_back(entry);
    // Announced at 60, comes 30 frames later, then one every 15 frames.
    EXPECT_EQ(spawns, (Log{"spawn ArcherA@90", "spawn ArcherA@105", "spawn MeleeA@120", "spawn MeleeA@135",
                           "spawn MeleeA@150"}));
    ASSERT_EQ(arrivals.size(), 5u);
    for (const Arrival& a : arrivals) {
        EXPECT_LE(std::hypot(a.offset.x, a.offset.z), 1.0f);
        // On the walkable mesh laid over the spawn point's plane (its voxels are 0.125 high here).
        EXPECT_NEAR(a.offset.y, 0, 0.2f) << "at the spawn point's height";
        EXPECT_NEAR(a.turn, 0, 0.01f) << "facing the spawn point's way";
    }
}

// Cleared when spawning ends with no enemy left, as well as on the last death; never while spawning.
// Waves come at once after their announcement (a wait lasts at least a frame), one enemy a second,
// the next wave when the field is clear; each enemy is killed 10 frames after it came.
struct ClearCase {
    const char* name;
    std::vector<std::vector<UnitPicking>> waves;
    int clearedAt;  // frame of "all destroyed"
};

class ClearedWhen : public WaveField, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearedWhen, SpawningEndsOrTheLastEnemyDies) {
    auto& spawn = AddSpawnPoint("Gate", {0, 0, 0});
    std::vector<EnemyWave> list;
    for (const auto& pickings : GetParam().waves) list.push_back(Wave(spawn, 0, 1, 0, pickings));
    Start(list);
    std::vector<int> cameAt;
    for (int i = 0; i < 8 * 60; ++i) {
        const std::size_t before = spawned.size();
        Step();
        if (spawned.size() > before) cameAt.push_back(frame);
        for (std::size_t e = 0; e < cameAt.size(); ++e)
            if (frame == cameAt[e] + 10) Kill(*spawned[e]);
    }
    EXPECT_EQ(FramesOf("all destroyed"), std::vector<int>{GetParam().clearedAt});
}

INSTANTIATE_TEST_SUITE_P(
    Waves, ClearedWhen,
    ::testing::Values(
        // Announced at 60, enemies at 61 and 121 (dead at 71 and 131), spawning ends at 181.
        ClearCase{"LastEnemyDiesDuringTheLastSpawnInterval", {{{AgentType::MeleeA, 2}}}, 181},
        // The first wave's enemy is dead by its end (121); the second spawns nothing and ends at 122.
        ClearCase{"LastWaveSpawnsNothing", {{{AgentType::MeleeA, 1}}, {{AgentType::MeleeA, 0}}}, 122},
        ClearCase{"NoWaves", {}, 60},
        // The first death (71) falls while waves are still to come; the second (132) while the last
        // wave's spawn interval runs, which ends at 182.
        ClearCase{"ADeathWhileSpawningRuns", {{{AgentType::MeleeA, 1}}, {{AgentType::MeleeA, 1}}}, 182}),
    [](const ::testing::TestParamInfo<ClearCase>& info) { return std::string(info.param.name); });

// The Shelter may fall while a wave is announced: its pointer goes with the finished phase, and with
// the unloading of a level left before it ended.
class PointerGoesOn : public WaveField, public ::testing::WithParamInterface<bool> {};

TEST_P(PointerGoesOn, FinishedOrUnloading) {
    const bool finish = GetParam();
    {
        auto& spawn = AddSpawnPoint("Gate", {0, 0, 0});
        Start({Wave(spawn, 5, 1, 1, {{AgentType::MeleeA, 1}})});
        Step(90);
        ASSERT_EQ(pointers.marked, 1);
        finish ? waves->OnLevelFinished() : waves->OnLevelUnloading();
        EXPECT_EQ(pointers.marked, 0);
        EXPECT_FALSE(waves->Running());
        Step(10 * 60);
        EXPECT_TRUE(spawned.empty()) << "the sequence stopped";
        EXPECT_EQ(pointers.marked, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Waves, PointerGoesOn, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Finished" : "Unloading");
                         });

}  // namespace
}  // namespace wavetest

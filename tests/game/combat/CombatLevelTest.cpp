// Headless battles on the first level of the game's real content: the defence the player draws,
// enemies marching from the level's spawn point, fixed frames to a result.
#include <gtest/gtest.h>

#include "game/gameplay/defenders/Defender.h"
#include "game/gameplay/entities/DamageableDetector.h"
#include "game/gameplay/entities/Enemy.h"
#include "game/gameplay/entities/EnemyDetector.h"
#include "game/gameplay/entities/Health.h"
#include "game/gameplay/entities/Unit.h"
#include "game/gameplay/entities/UnitDetector.h"
#include "game/gameplay/level/Level.h"
#include "game/gameplay/obstacles/Shelter.h"
#include "tests/game/combat/RealLevelBattle.h"

namespace combattest {
namespace {

using Gameplay::Entities::AgentType;
using Gameplay::Entities::Enemy;
using Gameplay::Entities::ObstacleType;
using Gameplay::Entities::Unit;

constexpr int kFrameLimit = 90 * 60;

// A mixed attack, one enemy every 1.2 s from the second second on.
void MixedAttack(RealLevelBattle& battle, int count) {
    const AgentType kinds[] = {AgentType::MeleeA, AgentType::MeleeA, AgentType::ArcherB, AgentType::MeleeB,
                               AgentType::ArcherA};
    std::vector<AgentType> wave;
    for (int i = 0; i < count; ++i) wave.push_back(kinds[i % 5]);
    battle.LoadLevel();
    battle.ReplaceWaves({battle.Wave(wave, 1.2f)});
}

// Two strokes of fighters and one of archers in front of the Shelter, stakes on the road, a mortar
// beside the Shelter.
void DrawDefence(RealLevelBattle& battle) {
    const engine::Vector3 shelter = battle.ShelterPosition();
    battle.DrawUnits(AgentType::MeleeA, shelter + engine::Vector3{-4, 0, 9},
                     shelter + engine::Vector3{4, 0, 9});
    battle.DrawUnits(AgentType::ArcherA, shelter + engine::Vector3{-3, 0, 5},
                     shelter + engine::Vector3{3, 0, 5});
    battle.PlaceObstacle(ObstacleType::Stakes, shelter + engine::Vector3{0, 0, 18});
    battle.PlaceMortar(shelter + engine::Vector3{6, 0, 3});
}

// `posed`: the rigs posed as on screen.
BattleResult DefendedBattle(std::uint32_t seed, bool posed = false) {
    RealLevelBattle battle(seed);
    if (posed) battle.ShowPoses();
    MixedAttack(battle, 14);
    battle.StartLevel();
    DrawDefence(battle);
    return battle.Run(kFrameLimit);
}

TEST(CombatLevel, ADefendedLevelPlaysToAResultAndTheSameSeedPlaysTheSameBattle) {
    const BattleResult first = DefendedBattle(11);
    ASSERT_EQ(first.outcome, Outcome::Won) << "the defence holds";
    EXPECT_EQ(first.enemiesKilled, 14);
    EXPECT_EQ(first.completedSignals, 1) << "one ending";
    EXPECT_EQ(first.losingSignals, 0);

    const BattleResult second = DefendedBattle(11);
    EXPECT_EQ(second.outcome, first.outcome);
    EXPECT_EQ(second.frames, first.frames);
    EXPECT_EQ(second.enemiesKilled, first.enemiesKilled);
    EXPECT_EQ(second.hash, first.hash) << "positions or health differ at the result";
    // Pinned, so the release and the sanitizer passes check each other (and -O0/-O2/-O3 agree).
    // It changes only when the simulation does: re-pin it on purpose and say why in the commit.
    EXPECT_EQ(first.hash, 0x8cbc25a5a2ec52b8ull) << std::hex << "state hash 0x" << first.hash;

    // The hash sees the field: other spawn spots give another battle.
    EXPECT_NE(DefendedBattle(12).hash, first.hash);
    // A drawn battle is the same battle: nothing in the fight reads a pose.
    EXPECT_EQ(DefendedBattle(11, true).hash, first.hash);
}

TEST(CombatLevel, TheDeadLeaveEveryDetectorAndGoInactiveAndTheEndStopsTheLiving) {
    RealLevelBattle battle(5);
    MixedAttack(battle, 10);
    battle.StartLevel();
    DrawDefence(battle);
    const BattleResult result = battle.Run(kFrameLimit);
    ASSERT_NE(result.outcome, Outcome::None);
    battle.Frames(3 * 60);  // the last death clips and the sinking run out

    int dead = 0;
    auto checkAgent = [&dead](const Gameplay::Entities::Agent& agent) {
        EXPECT_TRUE(agent.IsStopped()) << "the level's end stops every fighter";
        if (!agent.IsDead()) return;
        ++dead;
        EXPECT_FALSE(agent.GetNode().ActiveInHierarchy()) << "a dead agent is deactivated";
    };
    for (const Unit* unit : Unit::List) checkAgent(*unit);
    for (const Enemy* enemy : Enemy::List) checkAgent(*enemy);
    EXPECT_GE(dead, result.enemiesKilled);

    // No detector of anyone still standing lists a dead target.
    auto checkDetector = [](const Gameplay::Entities::DamageableDetector* detector) {
        if (!detector) return;
        for (const auto& target : detector->Targets())
            if (const auto* t = target.Get()) {
                EXPECT_FALSE(t->IsDead());
            }
    };
    for (const Unit* unit : Unit::List)
        if (!unit->IsDead()) checkDetector(unit->Detector());
    for (const Enemy* enemy : Enemy::List)
        if (!enemy->IsDead()) checkDetector(enemy->Detector());
}

TEST(CombatLevel, AMeleeLineHoldsAgainstAnEqualPackOfArchers) {
    RealLevelBattle battle(7);
    battle.LoadLevel();
    const engine::Vector3 shelter = battle.ShelterPosition();
    battle.DrawUnits(AgentType::MeleeA, shelter + engine::Vector3{-2, 0, 9},
                     shelter + engine::Vector3{2, 0, 9});
    const auto fighters = static_cast<int>(Unit::List.size());
    battle.ReplaceWaves({battle.Wave(std::vector<AgentType>(fighters, AgentType::ArcherA), 0.5f)});
    battle.StartLevel();
    const BattleResult result = battle.Run(kFrameLimit);
    EXPECT_EQ(result.outcome, Outcome::Won) << fighters << " fighters against as many archers";
}

TEST(CombatLevel, AnUndefendedShelterFallsAndLosesTheLevel) {
    RealLevelBattle battle(3);
    battle.LoadLevel();
    battle.ReplaceWaves({battle.Wave(std::vector<AgentType>(6, AgentType::MeleeB), 0.5f)});
    battle.StartLevel();
    const BattleResult result = battle.Run(kFrameLimit);

    ASSERT_EQ(result.outcome, Outcome::Lost);
    EXPECT_EQ(result.losingSignals, 1);
    EXPECT_EQ(result.completedSignals, 0);
    EXPECT_EQ(battle.Shelter().Health()->Amount(), 0);
    EXPECT_EQ(result.enemiesKilled, 0);
    // The attackers stop: nothing more happens to the Shelter or to them.
    battle.Frames(120);
    EXPECT_EQ(battle.StateHash(result.frames), result.hash);
}

}  // namespace
}  // namespace combattest

// The campaign's own levels played headless: their waves against a defence drawn through the
// factories end the level won or lost, and the saved level number follows the level flow.
#include <gtest/gtest.h>

#include "game/gameplay/entities/Health.h"
#include "game/gameplay/obstacles/Shelter.h"
#include "game/gameplay/waves/EnemyWaveSystem.h"
#include "game/progression/Statistics.h"
#include "tests/game/combat/RealLevelBattle.h"

namespace combattest {
namespace {

using Gameplay::Entities::AgentType;
using Gameplay::Entities::ObstacleType;

constexpr int kFrameLimit = 4 * 60 * 60;

// Two lines of fighters and a line of archers across the field in front of the Shelter, stakes
// further up and a mortar beside it: what a player draws in the first levels.
void DrawDefence(RealLevelBattle& battle) {
    const engine::Vector3 shelter = battle.ShelterPosition();
    battle.DrawUnits(AgentType::MeleeA, shelter + engine::Vector3{-6, 0, 10},
                     shelter + engine::Vector3{6, 0, 10});
    battle.DrawUnits(AgentType::MeleeA, shelter + engine::Vector3{-6, 0, 8},
                     shelter + engine::Vector3{6, 0, 8});
    battle.DrawUnits(AgentType::ArcherA, shelter + engine::Vector3{-5, 0, 5},
                     shelter + engine::Vector3{5, 0, 5});
    battle.PlaceObstacle(ObstacleType::Stakes, shelter + engine::Vector3{0, 0, 16});
    battle.PlaceMortar(shelter + engine::Vector3{6, 0, 3});
}

class CampaignLevel : public ::testing::TestWithParam<int> {};

TEST_P(CampaignLevel, ADrawnDefenceWinsAndTheNextLevelIsSaved) {
    const int index = GetParam();
    RealLevelBattle battle(21);
    Statistics::SetCurrentLevelIndex(index);
    Statistics::SetPlayerLevel(index + 1);
    battle.LoadLevel();
    DrawDefence(battle);
    battle.StartLevel();
    const BattleResult result = battle.Run(kFrameLimit);

    ASSERT_EQ(result.outcome, Outcome::Won)
        << "after " << result.frames << " frames, " << result.enemiesKilled << " enemies killed, Shelter at "
        << battle.Shelter().Health()->Amount();
    EXPECT_EQ(result.completedSignals, 1);
    EXPECT_FALSE(battle.Waves().SpawnProcess());
    EXPECT_EQ(battle.Waves().LivingEnemies(), 0u);
    int spawned = 0;
    for (const auto& wave : battle.Waves().Waves()) spawned += wave.EnemyCount();
    EXPECT_EQ(result.enemiesKilled, spawned) << "won once every wave spawned and every enemy died";
    EXPECT_EQ(Statistics::PlayerLevel(), index + 2);
    EXPECT_EQ(Statistics::CurrentLevelIndex(), index + 1);
}

INSTANTIATE_TEST_SUITE_P(FirstLevels, CampaignLevel, ::testing::Values(0, 1, 2));

TEST(CampaignLevel, AnUndefendedShelterFallsToTheFirstLevelsWavesAndTheLevelStays) {
    RealLevelBattle battle(4);
    battle.StartLevel();
    const BattleResult result = battle.Run(kFrameLimit);
    ASSERT_EQ(result.outcome, Outcome::Lost);
    EXPECT_EQ(battle.Shelter().Health()->Amount(), 0);
    EXPECT_EQ(Statistics::PlayerLevel(), 1);
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 0);
}

}  // namespace
}  // namespace combattest

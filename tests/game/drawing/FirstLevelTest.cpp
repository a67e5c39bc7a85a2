// The first real level played like a player would: cards picked from the hand, strokes drawn with
// the pointer in front of the Shelter, the attack held off until the level is won.
#include <gtest/gtest.h>

#include "game/gameplay/abilities/IEnergyStorage.h"
#include "game/gameplay/entities/Unit.h"
#include "game/gameplay/hands/HandController.h"
#include "tests/game/drawing/DrawingFixture.h"

namespace drawingtest {
namespace {

using engine::Vector3;
using Gameplay::Abilities::AbilityType;
using Gameplay::Entities::AgentType;

TEST(FirstLevel, DrawnByThePointerTheDefenceWinsTheLevel) {
    DrawingFixture f(1, 21);
    const Vector3 shelter = f.Battle().ShelterPosition();
    // The level's energy, as the Energy stat fills it at level 1.
    const int energy = f.Energy().Amount();
    ASSERT_GT(energy, 0);

    f.Pick(AbilityType::SpawnFenceObstacle);
    f.Stroke(shelter + Vector3{-1, 0, 14}, shelter + Vector3{1, 0, 14}, 12);
    f.Frames(40);
    f.Pick(AbilityType::SpawnMeleeAUnits);
    f.Stroke(shelter + Vector3{-2, 0, 9}, shelter + Vector3{2, 0, 9}, 24);
    f.Frames(40);
    const std::size_t drawn = Gameplay::Entities::Unit::List.size();
    EXPECT_GE(drawn, 3u);
    f.Pick(AbilityType::SpawnArcherAUnits);
    f.Stroke(shelter + Vector3{-1, 0, 5}, shelter + Vector3{1, 0, 5}, 16);
    EXPECT_GT(Gameplay::Entities::Unit::List.size(), drawn) << "archers from what energy was left";

    f.Battle().ScheduleEnemies(
        {{1.0f, AgentType::MeleeA}, {3.0f, AgentType::MeleeA}, {6.0f, AgentType::ArcherA}});
    const combattest::BattleResult result = f.Battle().Run(90 * 60);
    EXPECT_EQ(result.outcome, combattest::Outcome::Won);
    EXPECT_EQ(result.enemiesKilled, 3);
}

}  // namespace
}  // namespace drawingtest

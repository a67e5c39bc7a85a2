// The first real level played like a player would: cards picked from the hand, strokes drawn with
// the pointer in front of the Shelter, more drawn as kills refill the energy, until its own waves
// are beaten.
#include <gtest/gtest.h>

#include "engine/runtime/Node.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SceneManager.h"
#include "game/infrastructure/Fireworks.h"

#include "game/gameplay/abilities/IEnergyStorage.h"
#include "game/gameplay/cards/ICard.h"
#include "game/gameplay/entities/Unit.h"
#include "game/gameplay/hands/HandController.h"
#include "tests/game/drawing/DrawingFixture.h"

namespace drawingtest {
namespace {

using engine::Vector3;
using Gameplay::Abilities::AbilityType;

TEST(FirstLevel, DrawnByThePointerTheDefenceWinsTheLevel) {
    DrawingFixture f(1, 21, /*withWaves=*/true);
    const Vector3 shelter = f.Battle().ShelterPosition();
    ASSERT_GT(f.Energy().Amount(), 0) << "the Energy stat fills the storage at the start";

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

    // Play on; whenever kills have paid for a few more fighters, draw them in front of the Shelter.
    combattest::BattleResult result;
    int refills = 0;
    for (int round = 0; round < 12 && result.outcome == combattest::Outcome::None; ++round) {
        result = f.Battle().Run(10 * 60);
        if (result.outcome != combattest::Outcome::None) break;
        if (f.Energy().Amount() >= 3 && f.SlotOf(AbilityType::SpawnMeleeAUnits)) {
            f.Pick(AbilityType::SpawnMeleeAUnits);
            f.Stroke(shelter + Vector3{-2, 0, 7}, shelter + Vector3{2, 0, 7}, 24);
            ++refills;
        }
    }
    EXPECT_EQ(result.outcome, combattest::Outcome::Won);
    EXPECT_GT(result.enemiesKilled, 0);
    f.Frames(2);
    auto* fireworks =
        engine::Runtime::Current().Scenes().FindFirstObjectOfType<Infrastructure::Fireworks>(true);
    ASSERT_NE(fireworks, nullptr);
    EXPECT_TRUE(fireworks->GetNode().ActiveInHierarchy() && fireworks->IsPlaying()) << "fireworks on the win";
    RecordProperty("refills", refills);
}

}  // namespace
}  // namespace drawingtest

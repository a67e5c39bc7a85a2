/*
 * Turns an ability type and its energy cost into a new ability object owned by the caller. Create
 * picks the agent, obstacle or defender that belongs to the type, and two local helpers supply the
 * arguments shared by the drawn kinds. The factory keeps plain pointers to the services it was
 * given and passes them on, so those services must outlive it.
 */
#include "game/gameplay/abilities/AbilityFactory.h"

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "game/gameplay/abilities/DefenderZoneAbility.h"
#include "game/gameplay/abilities/DrawObstaclesAbility.h"
#include "game/gameplay/abilities/DrawUnitsAbility.h"
#include "game/gameplay/defenders/Defender.h"
#include "game/gameplay/entities/Unit.h"
#include "game/gameplay/entities/factories/ObstacleDataProvider.h"
#include "game/gameplay/entities/factories/UnitDataProvider.h"
#include "game/gameplay/obstacles/Obstacle.h"

namespace Gameplay::Abilities {

using Entities::AgentType;
using Entities::ObstacleType;

std::unique_ptr<IAbility> AbilityFactory::Create(AbilityType type, int energyCost) {
    // Captures by reference, which is fine because the helper is used only within this call. For
    // SpawnArcherAUnits at cost 3 it builds a DrawUnitsAbility with ArcherA, ArcherA's radius and
    // 3.
    auto units = [&](AgentType agent) {
        return std::make_unique<DrawUnitsAbility>(type, agent, *_unitFactory, _unitData->Get(agent).Radius(),
                                                  energyCost, *_energyStorage, *_gameBalance, _placements);
    };
    // The obstacle counterpart takes its radius from the obstacle data. `_placements` goes along
    // as a pointer because it may be null.
    auto obstacles = [&](ObstacleType obstacle) {
        return std::make_unique<DrawObstaclesAbility>(type, obstacle, *_obstacleFactory,
                                                      _obstacleData->Get(obstacle).Radius(), energyCost,
                                                      *_energyStorage, *_gameBalance, _placements);
    };
    // There is no default case: a type without a case leaves the switch and reaches the throw
    // below, so a new type needs its own case here.
    switch (type) {
        case AbilityType::SpawnMeleeAUnits:
            return units(AgentType::MeleeA);
        case AbilityType::SpawnArcherAUnits:
            return units(AgentType::ArcherA);
        case AbilityType::SpawnArcherBUnits:
            return units(AgentType::ArcherB);
        case AbilityType::SpawnMeleeBUnits:
            return units(AgentType::MeleeB);
        case AbilityType::SpawnSpearUnits:
            return units(AgentType::Spear);
        case AbilityType::SpawnBerserkAUnits:
            return units(AgentType::BerserkA);
        case AbilityType::SpawnFenceObstacle:
            return obstacles(ObstacleType::Fence);
        case AbilityType::SpawnStakesObstacle:
            return obstacles(ObstacleType::Stakes);
        case AbilityType::SpawnMortarDefender:
            // The leading :: is needed: inside Gameplay::Abilities a plain Abilities would name
            // this namespace, not the global one.
            return std::make_unique<::Abilities::DefenderZoneAbility>(
                Defenders::DefenderType::Mortar, *_defenderFactory, energyCost, *_energyStorage,
                *_gameBalance, _placements, type);
    }
    // The type is reported as its number, so a value outside the enum can be reported too.
    throw engine::ArgumentOutOfRangeError(
        "type", fmt::format("No ability class was provided for ability type {0}", static_cast<int>(type)));
}

}  // namespace Gameplay::Abilities

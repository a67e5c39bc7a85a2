/*
 * Unlike the drawing abilities, this one has no stroke to start or end: each Place call stands
 * alone and is refused or completed on its own. The factory makes the defender, the energy storage
 * pays for it, and the optional placement record is told last.
 */
#pragma once
// Places one defender at the touched point, paid with the card's cost.
#include <vector>

#include "engine/runtime/Object.h"
#include "game/gameplay/abilities/AbilityPlacements.h"
#include "game/gameplay/abilities/IAbility.h"
#include "game/gameplay/abilities/IEnergyStorage.h"
#include "game/gameplay/defenders/DefenderType.h"
#include "game/gameplay/entities/factories/IDefenderFactory.h"

class GameBalanceConfig;

namespace Abilities {

class DefenderZoneAbility final : public Gameplay::Abilities::ZoneAbility {
public:
    // The references are kept as pointers, so what they refer to must outlive the ability. A
    // defender other than the mortar needs its own abilityType passed in, or its placements are
    // reported as SpawnMortarDefender.
    DefenderZoneAbility(
        Defenders::DefenderType defenderType, Gameplay::Entities::IDefenderFactory& factory, int cost,
        Gameplay::Abilities::IEnergyStorage& energyStorage, const GameBalanceConfig& gameBalance,
        Gameplay::Abilities::AbilityPlacements* placements = nullptr,
        Gameplay::Abilities::AbilityType abilityType = Gameplay::Abilities::AbilityType::SpawnMortarDefender)
        : _defenderType(defenderType),
          _factory(&factory),
          _cost(cost),
          _energyStorage(&energyStorage),
          _gameBalance(&gameBalance),
          _placements(placements),
          _abilityType(abilityType) {}

    // Nothing when the energy is short; otherwise the defender, paid once it exists.
    void Place(engine::Vector3 point) override;

    int Cost() const { return _cost; }
    Defenders::DefenderType DefenderType() const { return _defenderType; }
    const std::vector<engine::Ref<Defenders::Defender>>& Placed() const { return _defenders; }

private:
    Defenders::DefenderType _defenderType;
    Gameplay::Entities::IDefenderFactory* _factory;
    int _cost;
    Gameplay::Abilities::IEnergyStorage* _energyStorage;
    const GameBalanceConfig* _gameBalance;
    // May be null; placements then go unreported.
    Gameplay::Abilities::AbilityPlacements* _placements;  // the level scope's
    Gameplay::Abilities::AbilityType _abilityType;
    // Grows by one with each successful Place and is not cleared between them.
    std::vector<engine::Ref<Defenders::Defender>> _defenders;
};

}  // namespace Abilities

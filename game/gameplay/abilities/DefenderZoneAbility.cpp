/*
 * Checks the energy, creates the defender and only then pays, so a Create that throws costs
 * nothing.
 */
#include "game/gameplay/abilities/DefenderZoneAbility.h"

#include "game/common/MyVibration.h"
#include "game/gameplay/defenders/Defender.h"

namespace Abilities {

void DefenderZoneAbility::Place(engine::Vector3 point) {
    // Exact energy is enough: cost 3 with 3 available places and leaves 0.
    if (_energyStorage->Amount() < _cost) return;
    Defenders::Defender& defender = _factory->Create(_defenderType, point, *_gameBalance);
    _energyStorage->TrySpend(_cost);
    _defenders.emplace_back(&defender);
    if (_placements) _placements->Placed.Raise(_abilityType, _cost);
    MyVibration::Haptic(MyHapticTypes::LightImpact);
}

}  // namespace Abilities

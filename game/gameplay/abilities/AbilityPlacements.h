#pragma once
// The level's record of what the cards placed: one Placed per unit, obstacle or defender a card's
// ability put on the field and paid for, with the card's kind and the energy it cost. Bound once
// per level scope; every ability the level's ability factory makes reports here.
#include "engine/core/Event.h"
#include "game/gameplay/abilities/AbilityType.h"

namespace Gameplay::Abilities {

class AbilityPlacements {
public:
    // (card kind, energy paid)
    engine::Event<AbilityType, int> Placed;
};

}  // namespace Gameplay::Abilities

#pragma once
// Makes a new ability object for a card.
#include <memory>

#include "game/gameplay/abilities/IAbility.h"

namespace Gameplay::Abilities {

class IAbilityFactory {
public:
    virtual ~IAbilityFactory() = default;
    // A type outside AbilityType: ArgumentOutOfRangeError "No ability class was provided for ability
    // type {0}".
    virtual std::unique_ptr<IAbility> Create(AbilityType type, int energyCost) = 0;
};

}  // namespace Gameplay::Abilities

#pragma once
// The content a card is made from: one schema per ability type (content: cards/card_schemes.json).
#include <memory>

#include "game/gameplay/abilities/AbilityType.h"
#include "game/gameplay/abilities/IAbilityFactory.h"
#include "game/gameplay/cards/ICard.h"

namespace Gameplay::Cards {

class CardSchema {
public:
    CardSchema() = default;
    CardSchema(int cost, CardData data, Abilities::AbilityType abilityType)
        : _cost(cost), _data(std::move(data)), _abilityType(abilityType) {}

    int Cost() const { return _cost; }
    const CardData& Data() const { return _data; }
    Abilities::AbilityType AbilityType() const { return _abilityType; }

    // A new card with a new ability of this schema's type and cost.
    std::unique_ptr<ICard> Generate(Abilities::IAbilityFactory& abilityFactory) const {
        return std::make_unique<Card>(_cost, _data, abilityFactory.Create(_abilityType, _cost));
    }

private:
    int _cost = 0;
    CardData _data;
    Abilities::AbilityType _abilityType = Abilities::AbilityType::SpawnMeleeAUnits;
};

}  // namespace Gameplay::Cards

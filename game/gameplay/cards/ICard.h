#pragma once
// One card of the level's deck: what it costs, its picture and its ability. Cards are told apart by
// their ability, which no two cards share.
#include <memory>

#include "game/gameplay/abilities/IAbility.h"
#include "game/gameplay/cards/CardData.h"

namespace Gameplay::Cards {

class ICard {
public:
    virtual ~ICard() = default;
    // Energy for the card, and for every object its ability places.
    virtual int Cost() const = 0;
    virtual const CardData& Data() const = 0;
    virtual Abilities::IAbility& Ability() const = 0;
};

// Immutable once made; owns its ability.
class Card final : public ICard {
public:
    Card(int cost, CardData data, std::unique_ptr<Abilities::IAbility> ability)
        : _cost(cost), _data(std::move(data)), _ability(std::move(ability)) {}

    int Cost() const override { return _cost; }
    const CardData& Data() const override { return _data; }
    Abilities::IAbility& Ability() const override { return *_ability; }

private:
    int _cost;
    CardData _data;
    std::unique_ptr<Abilities::IAbility> _ability;
};

}  // namespace Gameplay::Cards

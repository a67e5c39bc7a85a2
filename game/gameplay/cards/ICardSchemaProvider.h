#pragma once
// The card schemas the player may have in this level's deck, in deck order.
#include <vector>

#include "game/gameplay/cards/CardSchema.h"

namespace Gameplay::Cards {

class ICardSchemaProvider {
public:
    virtual ~ICardSchemaProvider() = default;
    virtual std::vector<const CardSchema*> GetAvailable() const = 0;
};

}  // namespace Gameplay::Cards

#pragma once
// Builds the deck of a level.
#include <memory>

#include "game/gameplay/cards/CardDeck.h"

namespace Gameplay::Cards {

class IDeckFactory {
public:
    virtual ~IDeckFactory() = default;
    virtual std::unique_ptr<CardDeck> Create() = 0;
};

}  // namespace Gameplay::Cards

#pragma once
// The level's deck: index 0 is the top. It owns the cards made for the level; dealing moves a card
// out of the order, not out of the deck's ownership, so a card in the hand lives as long as the deck.
#include <memory>
#include <vector>

#include "game/gameplay/cards/ICard.h"

namespace engine {
class Random;
}

namespace Gameplay::Cards {

class CardDeck {
public:
    CardDeck() = default;
    explicit CardDeck(std::vector<std::unique_ptr<ICard>> cards);

    const std::vector<ICard*>& Cards() const { return _cards; }

    // Forward Fisher-Yates with the game's seeded generator (or `random`).
    void Shuffle();
    void Shuffle(engine::Random& random);
    // Null when the deck is empty.
    ICard* GetTopCard() const { return _cards.empty() ? nullptr : _cards.front(); }
    // Empty deck: InvalidOperationError "Can't remove top card from empty deck".
    void RemoveFromTop();
    void AddToBottom(ICard& card) { _cards.push_back(&card); }

private:
    std::vector<std::unique_ptr<ICard>> _owned;
    std::vector<ICard*> _cards;
};

}  // namespace Gameplay::Cards

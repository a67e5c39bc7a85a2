/*
 * Separates owning the cards from ordering them: shuffling, dealing and returning touch only the
 * raw pointers in _cards, while _owned stays unchanged.
 */
#include "game/gameplay/cards/CardDeck.h"

#include <utility>

#include "engine/core/Errors.h"
#include "engine/core/Random.h"

namespace Gameplay::Cards {

CardDeck::CardDeck(std::vector<std::unique_ptr<ICard>> cards) : _owned(std::move(cards)) {
    // Room for every card, so putting cards back never allocates during play.
    _cards.reserve(_owned.size() + 1);
    for (const auto& card : _owned) _cards.push_back(card.get());
}

void CardDeck::Shuffle() {
    Shuffle(engine::Random::Global());
}

void CardDeck::Shuffle(engine::Random& random) {
    for (int i = 1; i < static_cast<int>(_cards.size()); ++i) {
        // j may equal i, leaving the card in place; at i = 1 it is 0 or 1.
        const int j = random.Range(0, i + 1);
        std::swap(_cards[j], _cards[i]);
    }
}

void CardDeck::RemoveFromTop() {
    if (_cards.empty()) throw engine::InvalidOperationError("Can't remove top card from empty deck");
    // Shifts the remaining cards up one index and keeps the reserved capacity.
    _cards.erase(_cards.begin());
}

}  // namespace Gameplay::Cards

/*
 * Joins the schema provider to the ability factory: each available schema generates a card with
 * its own new ability, and the finished deck takes ownership of them all.
 */
#pragma once
// Builds a level's deck: one card per available schema, in the provider's order (not shuffled).
#include "game/gameplay/abilities/IAbilityFactory.h"
#include "game/gameplay/cards/ICardSchemaProvider.h"
#include "game/gameplay/cards/IDeckFactory.h"

namespace Gameplay::Cards {

class DeckFactory final : public IDeckFactory {
public:
    using Inject = DeckFactory(const ICardSchemaProvider&, Abilities::IAbilityFactory&);
    DeckFactory(const ICardSchemaProvider& schemas, Abilities::IAbilityFactory& abilityFactory)
        : _schemas(&schemas), _abilityFactory(&abilityFactory) {}

    // Each call builds separate cards, so decks share no ability state. With no schemas available
    // the deck is empty, not null.
    std::unique_ptr<CardDeck> Create() override {
        std::vector<std::unique_ptr<ICard>> cards;
        for (const CardSchema* schema : _schemas->GetAvailable())
            cards.push_back(schema->Generate(*_abilityFactory));
        return std::make_unique<CardDeck>(std::move(cards));
    }

private:
    const ICardSchemaProvider* _schemas;
    Abilities::IAbilityFactory* _abilityFactory;
};

}  // namespace Gameplay::Cards

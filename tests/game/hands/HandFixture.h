/*
 * Builds the hand's node tree in the constructor and leaves the deck and the controller to
 * MakeDeck, because the card costs come from the test. A test calls MakeDeck first, then finds
 * cards in all, reaches a view through Slot and lets time pass with Frames. The controller is
 * handed the fixture's own deck, view and energy storage, so the member order decides what is
 * still alive when it goes.
 */
#pragma once
// A hand panel of three slots and two deck views built in code, a deck of cards with costs given
// by the test and a do-nothing ability, and the level's energy storage.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/runtime/Node.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "game/gameplay/abilities/EnergyStorage.h"
#include "game/gameplay/cards/CardDeck.h"
#include "game/gameplay/hands/HandController.h"
#include "game/ui/hands/HandView.h"

namespace handtest {

struct NoAbility : Gameplay::Abilities::ZoneAbility {};

class HandFixture : public ::testing::Test {
protected:
    HandFixture() {
        engine::Node& panel = scene.CreateNode("Hand");
        hand = &panel.AddComponent<UI::Hands::HandView>();
        engine::Node& energy = panel.CreateChild("Energy");
        hand->_energyView = &energy.AddComponent<UI::Hands::EnergyView>();
        hand->_energyView->_energyIconTransform = &energy.CreateChild("Icon");
        for (int i = 0; i < 3; ++i) {
            engine::Node& slot = panel.CreateChild("Card" + std::to_string(i));
            // The slots stand at x 0, 200 and 400 on one row.
            slot.SetPosition({200.0f * i, 100, 0});
            hand->_cardViews.emplace_back(&slot.AddComponent<UI::Cards::CardView>());
        }
        for (int i = 0; i < 2; ++i) {
            engine::Node& deck = panel.CreateChild("Deck" + std::to_string(i));
            // Both deck views share one spot, to the right of the last slot.
            deck.SetPosition({900, 200, 0});
            hand->_deckViews.emplace_back(&deck.AddComponent<UI::Cards::DeckView>());
        }
    }

    // A deck of cards with these costs, top first (not shuffled).
    void MakeDeck(std::vector<int> costs) {
        std::vector<std::unique_ptr<Gameplay::Cards::ICard>> cards;
        // The icon name takes the vector's size before the push, so costs {3, 5} give icon0 at
        // cost 3 and icon1 at cost 5.
        for (int cost : costs)
            cards.push_back(std::make_unique<Gameplay::Cards::Card>(
                cost, Gameplay::Cards::CardData("icon" + std::to_string(cards.size())),
                std::make_unique<NoAbility>()));
        deck = std::make_unique<Gameplay::Cards::CardDeck>(std::move(cards));
        // Copied before the controller exists, so the list shows the deck as it was built.
        all = deck->Cards();
        controller = std::make_unique<Gameplay::Hands::HandController>(*deck, *hand, energy);
        // Selections raised inside the controller's constructor come before this subscription and
        // are not recorded.
        controller->SelectedCardChanged.Subscribe(
            [this](Gameplay::Cards::ICard* c) { selections.push_back(c); });
    }

    UI::Cards::CardView& Slot(int i) { return *hand->_cardViews[i]; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Step(1.0f / 60);
    }

    engine::KeyValueStore store;
    // Declared before the runtime, so this store is current while the runtime is built and until
    // it is gone.
    engine::KeyValueStore::CurrentScope storeScope{store};
    engine::Runtime rt;
    engine::Scene& scene = rt.Scenes().CreateScene("Game");
    UI::Hands::HandView* hand = nullptr;
    Gameplay::Abilities::EnergyStorage energy;
    std::unique_ptr<Gameplay::Cards::CardDeck> deck;
    std::vector<Gameplay::Cards::ICard*> all;
    std::vector<Gameplay::Cards::ICard*> selections;  // outlives the controller, which raises on Deinit
    std::unique_ptr<Gameplay::Hands::HandController> controller;
};

}  // namespace handtest

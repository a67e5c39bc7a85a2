#pragma once
// The level's hand: deals one card per slot of the hand view from the deck, lets the player select
// one card at a time, blocks the cards the energy cannot pay for, and replaces a used card by the
// deck's top card, which flies from the deck preview into the freed slot. The used card goes to the
// bottom of the deck. A deck shorter than the hand leaves the last slots empty.
//
// Lifetime: made and Init()ed when the level starts, Deinit()ed when it finishes or is unloaded;
// the deck and energy storage belong to the level, the views to the game scene and are shared by
// every level, so Deinit lets go of every view (clicks, the replacement in flight).
#include <map>

#include "engine/core/Event.h"
#include "engine/runtime/Object.h"
#include "engine/tween/Tween.h"

namespace Gameplay::Abilities {
class IEnergyStorage;
}
namespace Gameplay::Cards {
class CardDeck;
class ICard;
}  // namespace Gameplay::Cards
namespace UI::Cards {
class CardView;
}
namespace UI::Hands {
class HandView;
}

namespace Gameplay::Hands {

class HandController {
public:
    // Raised on every change of selection, with null when nothing is selected.
    engine::Event<Cards::ICard*> SelectedCardChanged;

    HandController(Cards::CardDeck& deck, UI::Hands::HandView& handView,
                   Abilities::IEnergyStorage& energyStorage);
    ~HandController();
    HandController(const HandController&) = delete;
    HandController& operator=(const HandController&) = delete;

    // Shows the panel, deals, and (once the tutorial's first stage is done) pre-selects slot 1.
    void Init();
    // Hides the panel, lets go of the views and clears the selection. Safe to call twice.
    void Deinit();
    bool Initialized() const { return initialized_; }

    // The card's ability has been used (a stroke ended, a zone placement happened).
    void OnUsedCard(Cards::ICard& card);

    Cards::ICard* Selected() const { return _selected; }
    Abilities::IEnergyStorage& EnergyStorage() const { return *_energyStorage; }
    // The card a slot shows, or null.
    Cards::ICard* CardOf(const UI::Cards::CardView& view) const;
    // A card replacement is flying into a slot.
    bool Replacing() const { return replacement_.IsActive(); }

    // Slot clicks (the views raise these).
    void OnCardViewClick(UI::Cards::CardView& view);

private:
    void OnEnergyStorageChanged(Abilities::IEnergyStorage& storage);
    Cards::ICard* TakeTopCardFromDeck();
    void BindCardToView(Cards::ICard& card, UI::Cards::CardView& view);
    void UpdateCardStates();
    void UpdateCardDeckPreview();
    void ClearSelection();
    void PlayReplacement(Cards::ICard& next, UI::Cards::CardView& slot);
    void FinishReplacement(Cards::ICard& next, UI::Cards::CardView& slot);

    Cards::CardDeck* _cardDeck;
    engine::Ref<UI::Hands::HandView> _handView;  // the game scene's; may go first at shutdown
    Abilities::IEnergyStorage* _energyStorage;
    std::map<const Cards::ICard*, UI::Cards::CardView*> _viewsMap;
    std::map<const UI::Cards::CardView*, Cards::ICard*> _modelsMap;
    UI::Cards::CardView* _selectedView = nullptr;
    Cards::ICard* _selected = nullptr;
    engine::Sequence replacement_;
    bool initialized_ = false;
};

}  // namespace Gameplay::Hands

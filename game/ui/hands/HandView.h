#pragma once
// The hand panel at the bottom of the screen: the energy gauge, one card view per hand slot, and
// the deck views (0: the preview of the next card, which flies into a freed slot; 1: where the
// deck lies, the preview's resting place).
#include <vector>

#include "engine/runtime/Object.h"
#include "game/ui/CanvasGroupBased.h"
#include "game/ui/cards/CardView.h"
#include "game/ui/cards/DeckView.h"
#include "game/ui/hands/EnergyView.h"

namespace UI::Hands {

class HandView : public CanvasGroupBased {
public:
    // Editor-set.
    engine::Ref<::UI::Hands::EnergyView> _energyView;
    std::vector<engine::Ref<Cards::CardView>> _cardViews;
    std::vector<engine::Ref<Cards::DeckView>> _deckViews;

    ::UI::Hands::EnergyView& EnergyView() const { return *_energyView; }
    const std::vector<engine::Ref<Cards::CardView>>& CardViews() const { return _cardViews; }
    const std::vector<engine::Ref<Cards::DeckView>>& DeckViews() const { return _deckViews; }
};

}  // namespace UI::Hands

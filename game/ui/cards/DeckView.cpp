/*
 * Shows a card's icon and cost, keeping both strings so the getters answer even without an image
 * or text.
 */
#include "game/ui/cards/DeckView.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace UI::Cards {

void DeckView::Initialize(const std::string& sprite, int value) {
    iconSprite_ = sprite;
    costText_ = std::to_string(value);
    if (engine::Image* icon = _icon.Get()) icon->SetSprite(sprite);
    if (engine::Text* cost = _cost.Get()) cost->SetText(costText_);
}

}  // namespace UI::Cards

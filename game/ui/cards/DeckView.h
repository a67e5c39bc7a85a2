#pragma once
// The small preview of the deck's next card (its icon and cost), or the spot where the deck lies.
#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Node.h"

namespace UI::Cards {

class DeckView : public engine::Component {
public:
    void Initialize(const std::string& sprite, int value) {
        _icon = sprite;
        _cost = std::to_string(value);
    }
    engine::Node& CachedTransform() { return GetNode(); }

    const std::string& IconSprite() const { return _icon; }
    const std::string& CostText() const { return _cost; }

private:
    std::string _icon;
    std::string _cost;
};

}  // namespace UI::Cards

#pragma once
// The small preview of the deck's next card (its icon and cost), or the spot where the deck lies.
#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace UI::Cards {

class DeckView : public engine::Component {
public:
    // Editor-set (either may be unset: the resting place of the deck shows nothing).
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Text> _cost;

    void Initialize(const std::string& sprite, int value);
    engine::Node& CachedTransform() { return GetNode(); }

    const std::string& IconSprite() const { return iconSprite_; }
    const std::string& CostText() const { return costText_; }

private:
    std::string iconSprite_;
    std::string costText_;
};

}  // namespace UI::Cards

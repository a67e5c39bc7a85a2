#pragma once
// One card slot of the hand: the card's icon and cost on a background that shows its state
// (unselected, selected, blocked). A blocked view ignores clicks. Selecting grows the card to 1.15
// and settles at 1.1; unselecting shrinks it back to 1; hiding swells it to 1.1 while it fades.
// Entering the state the view is already in does nothing, not even an animation.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/runtime/Object.h"
#include "engine/tween/Tween.h"
#include "game/ui/CanvasGroupBased.h"

namespace Gameplay::Cards {
class ICard;
}
namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace UI::Cards {

enum class CardViewState : int { None = 0, Unselected = 1, Selected = 2, Blocked = 3 };

class CardView : public CanvasGroupBased {
public:
    // Raised on a click while clicks are not blocked.
    engine::Event<CardView&> OnClick;

    // Editor-set: the clickable area, the icon, the cost, the background, and the three
    // backgrounds (sprite names; empty draws a plain tinted card).
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Text> _cost;
    engine::Ref<engine::Image> _background;
    std::string _defaultBackground;
    std::string _selectedBackground;
    std::string _blockedBackground;

    // Icon, cost text and card; the state becomes None so the next state change always applies.
    void Initialize(const std::string& sprite, int value, const Gameplay::Cards::ICard* card);
    void Enable(bool value, float delay = -1, float duration = -1) override;
    void Select();
    void Unselect();
    void Block();
    void SetClickBlocking(bool blocked) { _blocked = blocked; }
    // What the card's button calls when pressed.
    void Click();

    CardViewState State() const { return _state; }
    engine::Node& CachedTransform() { return GetNode(); }
    const Gameplay::Cards::ICard* CardInfo() const { return _cardInfo; }
    bool ClickBlocked() const { return _blocked; }

    // What is drawn.
    const std::string& IconSprite() const { return iconSprite_; }
    const std::string& CostText() const { return costText_; }
    const std::string& BackgroundSprite() const { return backgroundSprite_; }
    engine::Color BackgroundColor() const { return _backgroundColor; }

    void Awake() override;
    void OnDestroy() override;

private:
    void SetBackground(const std::string& sprite, engine::Color fallback);
    void StopScaling() { _scalingSequence.Kill(); }

    std::string iconSprite_;
    std::string costText_;
    std::string backgroundSprite_;
    engine::Color _backgroundColor{1, 1, 1, 1};
    bool _blocked = false;
    engine::Sequence _scalingSequence;
    const Gameplay::Cards::ICard* _cardInfo = nullptr;
    CardViewState _state = CardViewState::None;
};

}  // namespace UI::Cards

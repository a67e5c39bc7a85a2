/*
 * Draws a hand card and moves it between its selection states. Each state change swaps the
 * background and stops the running scale sequence before any new one starts, so one sequence at a
 * time sets the size. Button presses arrive at Click, which passes them on unless the card is
 * blocked.
 */
#include "game/ui/cards/CardView.h"

#include "engine/runtime/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace UI::Cards {

namespace {
constexpr engine::Color kSelectedTint{0, 1, 0, 1};
constexpr engine::Color kPlainTint{0.5f, 0.5f, 0.5f, 1};
}  // namespace

void CardView::Awake() {
    CanvasGroupBased::Awake();
    if (engine::Button* button = _button.Get()) button->OnClick().AddListener(*this, [this] { Click(); });
}

void CardView::Initialize(const std::string& sprite, int value, const Gameplay::Cards::ICard* card) {
    iconSprite_ = sprite;
    costText_ = std::to_string(value);
    if (engine::Image* icon = _icon.Get()) icon->SetSprite(sprite);
    if (engine::Text* cost = _cost.Get()) cost->SetText(costText_);
    _cardInfo = card;
    _state = CardViewState::None;
}

void CardView::Enable(bool value, float delay, float duration) {
    CanvasGroupBased::Enable(value, delay, duration);
    if (value) {
        // Undoes the 1.1 scale a previous hide ended on.
        GetNode().SetLocalScale(engine::Vector3::One());
        return;
    }
    // A negative duration means none was given, so the swell lasts the fade-out time.
    if (duration < 0) duration = _fadeOutDuration;
    StopScaling();
    _scalingSequence =
        engine::Tweens().CreateSequence().Append(engine::Tweens().Scale(GetNode(), 1.1f, duration));
}

void CardView::Select() {
    if (_state == CardViewState::Selected) return;
    _state = CardViewState::Selected;
    SetBackground(_selectedBackground, kSelectedTint);
    StopScaling();
    auto& tweens = engine::Tweens();
    _scalingSequence = tweens.CreateSequence()
                           .Append(tweens.Scale(GetNode(), 1.15f, 0.15f).SetEase(engine::Ease::OutBack))
                           .Append(tweens.Scale(GetNode(), 1.1f, 0.25f));
}

void CardView::Unselect() {
    if (_state == CardViewState::Unselected) return;
    _state = CardViewState::Unselected;
    // Of the three state changes only this one lifts the click block; Select leaves it as it is.
    _blocked = false;
    SetBackground(_defaultBackground, kPlainTint);
    StopScaling();
    _scalingSequence =
        engine::Tweens().CreateSequence().Append(engine::Tweens().Scale(GetNode(), 1.0f, 0.15f));
}

void CardView::Block() {
    if (_state == CardViewState::Blocked) return;
    _state = CardViewState::Blocked;
    _blocked = true;
    SetBackground(_blockedBackground, kPlainTint);
    // No new scaling follows, so a card blocked in mid-animation keeps the size it had reached.
    StopScaling();
}

void CardView::Click() {
    if (!_blocked) OnClick.Raise(*this);
}

void CardView::SetBackground(const std::string& sprite, engine::Color fallback) {
    backgroundSprite_ = sprite;
    if (sprite.empty()) _backgroundColor = fallback;
    if (engine::Image* background = _background.Get()) {
        if (!sprite.empty()) background->SetSprite(sprite);
        if (sprite.empty()) background->SetColor(fallback);
    }
}

void CardView::OnDestroy() {
    // The sequence scales this card's own node, so it is stopped before the base class tears down.
    StopScaling();
    CanvasGroupBased::OnDestroy();
}

}  // namespace UI::Cards

#pragma once
// A self-contained pointing hand: fades in over a point and taps there until hidden. Once hidden it
// stays hidden for the life of the object, so a late Show from a finished step shows nothing.
#include "engine/core/Vector2.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "game/tutorial/ScreenPlacement.h"

namespace engine {
class CanvasGroup;
}

namespace Tutorial {

class HandTapComponent;

class TutorialUIHand : public engine::Component {
public:
    static constexpr float kFadeDuration = 0.1f;

    // Editor-set.
    engine::Ref<HandTapComponent> _scrollComponent;
    engine::Ref<engine::CanvasGroup> _canvasGroup;

    // Places the hand's pivot on a screen point (pixels from the bottom-left), fades in and taps.
    virtual void Show(engine::Vector2 screenPoint);
    virtual void Hide();
    bool IsClosed() const { return _isClosed; }

    void Start() override;
    void LateUpdate() override;

private:
    ScreenPlacement placement_;
    bool _isClosed = false;
};

// The hand with a caption that fades in with it (also when the hand itself stays closed).
class TutorialUIHandWithText : public TutorialUIHand {
public:
    static constexpr float kTextFadeDuration = 0.25f;

    // Editor-set: the caption's group.
    engine::Ref<engine::CanvasGroup> _text;

    void Show(engine::Vector2 screenPoint) override;
    void Hide() override;
};

}  // namespace Tutorial

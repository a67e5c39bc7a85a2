#pragma once
// The button of every window: passes the engine button's clicks on as OnClick while it is
// interactable, with a light haptic, and swells in and out when shown or hidden.
#include "engine/core/Event.h"
#include "engine/runtime/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace UI {

class MyButton : public engine::Component {
public:
    engine::Event<> OnClick;

    // The engine button on the same node (looked up on first use).
    engine::Button* Button();
    bool Interactable() const { return _interactable; }

    // Raises OnClick and plays the LightImpact haptic, only while interactable.
    virtual void ClickButton();
    // Raises OnClick without a haptic, only while interactable.
    void ClickImitate();
    void SetInteractable(bool value);
    // Immediately: scale 1 (shown) or 0 (hidden). Animated: swells to 1.25, then to 1 or 0, each
    // half `_scalerDuration` long.
    void Toggle(bool value, bool immediate);
    void Show(bool immediate) { Toggle(true, immediate); }
    void Hide(bool immediate) { Toggle(false, immediate); }

    void Awake() override;
    void OnDestroy() override;

    // Editor-set.
    float _scalerDuration = 0.25f;  // seconds
    bool _interactable = true;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Image> _image;

private:
    engine::Sequence _sequence;
    bool listening_ = false;
};

}  // namespace UI

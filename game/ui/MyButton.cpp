/*
 * Wraps the engine's button with a click event, a haptic and a scale animation. A press reaches
 * ClickButton through the listener added in Awake, and OnClick is raised only while the button is
 * interactable. The Toggle animation shares one sequence handle, so a new toggle replaces the one
 * before.
 */
#include "game/ui/MyButton.h"

#include "engine/runtime/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/common/MyVibration.h"

namespace UI {

engine::Button* MyButton::Button() {
    // Looked up on first use, so SetInteractable works even before Awake.
    if (!_button) _button = GetNode().GetComponent<engine::Button>();
    return _button.Get();
}

void MyButton::Awake() {
    if (!_image) _image = GetNode().GetComponent<engine::Image>();
    // The flag keeps a repeated Awake from adding a second listener, which would raise each click
    // twice.
    if (engine::Button* button = Button(); button && !listening_) {
        button->OnClick().AddListener(*this, [this] { ClickButton(); });
        button->SetInteractable(_interactable);
        listening_ = true;
    }
}

void MyButton::OnDestroy() {
    _sequence.Kill();
}

void MyButton::ClickButton() {
    if (!_interactable) return;
    OnClick.Raise();
    MyVibration::Haptic(MyHapticTypes::LightImpact);
}

// Raises the same event as a real press, but without the haptic.
void MyButton::ClickImitate() {
    if (_interactable) OnClick.Raise();
}

void MyButton::SetInteractable(bool value) {
    _interactable = value;
    if (engine::Button* button = Button()) button->SetInteractable(value);
}

void MyButton::Toggle(bool value, bool immediate) {
    _sequence.Kill();
    engine::Node& node = GetNode();
    const float target = value ? 1.0f : 0.0f;
    if (immediate) {
        node.SetLocalScale(engine::Vector3::One() * target);
        return;
    }
    // Swells to 1.25 before settling at 1 or 0, so hiding starts with a pop too.
    _sequence = engine::Tweens()
                    .CreateSequence()
                    .Append(engine::Tweens().Scale(node, 1.25f, _scalerDuration))
                    .Append(engine::Tweens().Scale(node, target, _scalerDuration))
                    .SetTarget(*this);
}

}  // namespace UI

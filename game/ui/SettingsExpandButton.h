#pragma once
// The settings button and its fold-out menu: a click opens or closes the panel (it slides down
// from behind the button while the button's own rectangle grows over it, so taps on the open
// panel still reach it); the panel takes touches only once it is fully open. A mask under the
// button's square hides whatever of the panel has slid up behind it. The menu starts closed,
// whatever its authored state, and the close button folds it up.
#include "engine/tween/Tween.h"
#include "game/ui/MyButton.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace UI {

// The button inside the menu that folds it up.
class HideSettingsButton : public MyButton {};

class SettingsExpandButton : public MyButton {
public:
    bool IsActivated() const { return _isActivated; }

    void ClickButton() override;
    void CloseSettings();
    void SwitchExpandMenu(bool active, bool force);

    void Awake() override;
    void OnDestroy() override;

    // Editor-set.
    engine::Ref<engine::RectTransform> _myRect;
    engine::Ref<engine::RectTransform> _expandRect;
    engine::Ref<engine::CanvasGroup> _expandCanvas;
    engine::Ref<HideSettingsButton> _settingsButton;
    float _openDuration = 0.3f;  // seconds

private:
    void SetEnableClick(bool value);

    bool _isActivated = false;
    engine::Tween _tweenCanvas;
    engine::Tween _tweenBottom;
    engine::Sequence startClose_;
};

}  // namespace UI

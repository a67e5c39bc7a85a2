/*
 * Opens and closes a settings panel from one button. Clicks flip _isActivated and animate, while
 * CloseSettings closes without animation; both go through SwitchExpandMenu, which moves the panel
 * and the bottom edge of _myRect together.
 */
#include "game/ui/SettingsExpandButton.h"

#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace UI {

void SettingsExpandButton::Awake() {
    MyButton::Awake();
    if (HideSettingsButton* close = _settingsButton.Get())
        close->OnClick.Subscribe(this, &SettingsExpandButton::CloseSettings);
    // Closes the panel 0.1 seconds after Awake, so its height is read then and not now. The
    // callback uses this object directly, and OnDestroy kills the sequence.
    startClose_ = engine::Tweens()
                      .CreateSequence()
                      .AppendInterval(0.1f)
                      .AppendCallback([this] { CloseSettings(); })
                      .SetTarget(*this);
}

void SettingsExpandButton::OnDestroy() {
    startClose_.Kill();
    _tweenCanvas.Kill();
    _tweenBottom.Kill();
    MyButton::OnDestroy();
}

void SettingsExpandButton::ClickButton() {
    // Checked here as well as in the base class, whose check only holds back OnClick: without this
    // one, a disabled button would still flip _isActivated and move the panel.
    if (!Interactable()) return;
    MyButton::ClickButton();
    _isActivated = !_isActivated;
    SwitchExpandMenu(_isActivated, false);
}

void SettingsExpandButton::CloseSettings() {
    _isActivated = false;
    SwitchExpandMenu(false, true);
}

void SettingsExpandButton::SwitchExpandMenu(bool active, bool force) {
    engine::RectTransform* panel = _expandRect.Get();
    // For a panel 300 high, open means position 0 and a bottom offset of -300, closed means
    // position 300 and offset 0.
    const float travel = panel ? panel->Size().y : 0.0f;
    const float duration = force ? 0.0f : _openDuration;

    // The previous move is stopped first, so a quick second click does not leave two tweens
    // driving the same position.
    _tweenCanvas.Kill();
    if (panel) {
        const engine::Vector2 to{panel->AnchoredPosition().x, active ? 0.0f : travel};
        _tweenCanvas = engine::Tweens()
                           .Property(*panel, &engine::RectTransform::AnchoredPosition,
                                     &engine::RectTransform::SetAnchoredPosition, to, duration)
                           .SetEase(engine::Ease::OutExpo)
                           .OnComplete([self = engine::Ref<SettingsExpandButton>(this), active] {
                               if (SettingsExpandButton* button = self.Get()) button->SetEnableClick(active);
                           });
    }
    if (!active) SetEnableClick(false);  // a closing panel takes no touches on its way up

    _tweenBottom.Kill();
    if (engine::RectTransform* own = _myRect.Get()) {
        // The getter and setter both flip the sign, so the tween runs on positive distances. It
        // starts from the current offset, which lets an interrupted move turn back from where it
        // stands.
        _tweenBottom = engine::Tweens()
                           .To([own] { return -own->OffsetMin().y; },
                               [own](float value) {
                                   own->SetOffsetMin({0, -value});
                               },
                               active ? travel : 0.0f, duration)
                           .SetEase(engine::Ease::OutExpo)
                           .SetTarget(*own);
    }
}

void SettingsExpandButton::SetEnableClick(bool value) {
    if (engine::CanvasGroup* group = _expandCanvas.Get()) {
        group->SetInteractable(value);
        group->SetBlocksTouches(value);
    }
}

}  // namespace UI

/*
 * Runs a panel's show and hide as timed steps. Enable settles the delay and duration, TakeEffect
 * starts the alpha fade, and EnableInteractable switches touches now or after the fade. Two
 * handles carry the timing: pending_ for a waiting show or touch switch, and fade_ for the alpha.
 */
#include "game/ui/CanvasGroupBased.h"

#include "engine/runtime/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"

namespace UI {

void CanvasGroupBased::Awake() {
    if (!_canvasGroup) _canvasGroup = GetNode().GetComponent<engine::CanvasGroup>();
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        // Copies the group's starting values so the getters agree with it; isShown_ is not derived
        // from them and stays false until a show takes effect.
        alpha_ = group->Alpha();
        interactable_ = group->Interactable();
        blocksRaycasts_ = group->BlocksTouches();
    }
}

void CanvasGroupBased::SetAlpha(float alpha) {
    alpha_ = alpha;
    if (engine::CanvasGroup* group = _canvasGroup.Get()) group->SetAlpha(alpha);
}

void CanvasGroupBased::Enable(bool value, float delay, float duration) {
    if (value) SwitchSurface(true);
    // With the defaults, Enable(true) gives delay 0 and duration 0.2: the fade starts at once and
    // touches come on 0.2 s later. With a _showDelay of 0.5 the fade starts at 0.5 s and touches
    // come on at 0.7 s.
    if (delay < 0) delay = _showDelay;
    if (duration < 0) duration = value ? _fadeInDuration : _fadeOutDuration;
    // Every request replaces the pending step: a hide must not let a waiting show pop up later.
    CancelPending();
    if (value && delay > 0) {
        pending_ = engine::Tweens().CreateSequence().AppendInterval(delay).AppendCallback(
            [this, duration] { TakeEffect(true, duration); });
        pending_.SetTarget(*this);
        return;
    }
    TakeEffect(value, duration);
}

void CanvasGroupBased::TakeEffect(bool value, float duration) {
    isShown_ = value;
    fade_.Kill();  // the running fade stops: one fade at a time
    const float target = value ? 1.0f : 0.0f;
    if (duration > 0) {
        fade_ = engine::Tweens().Property(*this, &CanvasGroupBased::Alpha, &CanvasGroupBased::SetAlpha,
                                          target, duration);
        if (!value)
            fade_.OnComplete([self = engine::Ref<CanvasGroupBased>(this)] {
                // The state is checked again when the fade ends, so a panel that has since been
                // shown keeps its surface.
                if (CanvasGroupBased* panel = self.Get(); panel && !panel->isShown_)
                    panel->SwitchSurface(false);
            });
    } else {
        SetAlpha(target);
        if (!value) SwitchSurface(false);
    }
    EnableInteractable(value, duration);
}

void CanvasGroupBased::EnableInteractable(bool enabled, float duration) {
    if (!enabled && DropsTouchesOnHide()) {
        SetTouches(false);  // at once: see the header
        return;
    }
    // Reuses pending_ for the wait; the callback passes duration 0, so the second call goes
    // straight to SetTouches instead of waiting again.
    if (duration > 0) {
        CancelPending();
        pending_ = engine::Tweens().CreateSequence().AppendInterval(duration).AppendCallback(
            [this, enabled] { EnableInteractable(enabled, 0); });
        pending_.SetTarget(*this);
        return;
    }
    SetTouches(enabled);
}

void CanvasGroupBased::SetTouches(bool enabled) {
    interactable_ = enabled;
    blocksRaycasts_ = enabled;
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetInteractable(enabled);
        group->SetBlocksTouches(enabled);
    }
}

void CanvasGroupBased::CancelPending() {
    pending_.Kill();
}

void CanvasGroupBased::OnDestroy() {
    // The callbacks in pending_ hold a raw this, so they must not run after the panel is gone.
    pending_.Kill();
    fade_.Kill();
}

}  // namespace UI

#include "game/ui/CanvasGroupBased.h"

#include "engine/runtime/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"

namespace UI {

engine::CanvasGroup* CanvasGroupBased::Group() const {
    return _canvasGroup.Get();
}

void CanvasGroupBased::Awake() {
    if (!_canvasGroup) _canvasGroup = GetNode().GetComponent<engine::CanvasGroup>();
}

void CanvasGroupBased::OnDestroy() {
    pending_.Kill();
}

void CanvasGroupBased::Enable(bool value, float delay, float duration) {
    if (value) SwitchSurface(true);
    if (delay < 0) delay = _showDelay;
    if (duration < 0) duration = value ? _fadeInDuration : _fadeOutDuration;
    // Every request replaces the pending step: a hide must not let a waiting show pop up later.
    pending_.Kill();
    if (value && delay > 0) {
        pending_ = engine::Tweens()
                       .CreateSequence()
                       .AppendInterval(delay)
                       .AppendCallback([this, duration] { TakeEffect(true, duration); })
                       .SetTarget(*this);
        return;
    }
    TakeEffect(value, duration);
}

void CanvasGroupBased::TakeEffect(bool value, float duration) {
    isShown_ = value;
    engine::CanvasGroup* group = Group();
    if (group) engine::Tweens().KillTweensOf(*group);  // the running fade of this group stops
    if (group && duration > 0) {
        auto fade = engine::Tweens().Property(*group, &engine::CanvasGroup::Alpha, &engine::CanvasGroup::SetAlpha,
                                              value ? 1.0f : 0.0f, duration);
        if (!value) {
            engine::Ref<CanvasGroupBased> self(this);
            fade.OnComplete([self] {
                if (CanvasGroupBased* panel = self.Get(); panel && !panel->isShown_) panel->SwitchSurface(false);
            });
        }
    } else {
        if (group) group->SetAlpha(value ? 1.0f : 0.0f);
        if (!value) SwitchSurface(false);
    }
    EnableInteractable(value, duration);
}

void CanvasGroupBased::EnableInteractable(bool enabled, float duration) {
    if (!enabled) {
        // A hiding panel drops touches at once: a second tap on a button that is going away
        // must not ask for the same thing again.
        SetTouches(false);
        return;
    }
    if (duration > 0) {
        pending_.Kill();
        pending_ = engine::Tweens()
                       .CreateSequence()
                       .AppendInterval(duration)
                       .AppendCallback([this] { EnableInteractable(true, 0); })
                       .SetTarget(*this);
        return;
    }
    SetTouches(true);
}

void CanvasGroupBased::SetTouches(bool enabled) {
    if (engine::CanvasGroup* group = Group()) {
        group->SetBlocksTouches(enabled);
        group->SetInteractable(enabled);
    }
}

}  // namespace UI

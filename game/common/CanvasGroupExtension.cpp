/*
 * Fades a canvas group in or out with tweens and keeps its touch handling in step with the fade.
 * Show and Hide share one path: check the times, kill the group's tweens, start a new alpha tween.
 * Their handlers hold a Ref to the group, since it may be gone by the time they run.
 */
#include "game/common/CanvasGroupExtension.h"

#include <cmath>
#include <limits>

#include "engine/core/Errors.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"

namespace Extensions {

namespace {

// Zero passes for both. With both negative the error names "duration", which is tested first.
// Callers run this before killing tweens, so a bad argument leaves a running fade untouched.
void RequireNotNegative(float duration, float delay) {
    if (duration < 0) throw engine::ArgumentError("duration", "Value cannot be negative");
    if (delay < 0) throw engine::ArgumentError("delay", "Value cannot be negative");
}

}  // namespace

// Kills no tweens, unlike the fades.
void CanvasGroupExtension::Set(engine::CanvasGroup& group, float alpha, bool interactable, bool blocksRaycasts) {
    group.SetAlpha(alpha);
    group.SetInteractable(interactable);
    group.SetBlocksTouches(blocksRaycasts);
}

engine::Tween CanvasGroupExtension::Show(engine::CanvasGroup& group, float duration, float delay,
                                         std::function<void()> callback) {
    RequireNotNegative(duration, delay);
    engine::Tweens().KillTweensOf(group);
    engine::Ref<engine::CanvasGroup> ref(&group);
    return engine::Tweens()
        .Property(group, &engine::CanvasGroup::Alpha, &engine::CanvasGroup::SetAlpha, 1.0f, duration)
        .SetDelay(delay)
        .OnComplete([ref, callback = std::move(callback)] {
            if (engine::CanvasGroup* g = ref.Get()) {
                g->SetInteractable(true);
                g->SetBlocksTouches(true);
            }
            // Outside the check on the group, so the callback runs even if the group no longer
            // exists.
            if (callback) callback();
        });
}

engine::Tween CanvasGroupExtension::Hide(engine::CanvasGroup& group, float duration, float delay,
                                         std::function<void()> callback) {
    RequireNotNegative(duration, delay);
    engine::Tweens().KillTweensOf(group);
    engine::Ref<engine::CanvasGroup> ref(&group);
    auto tween = engine::Tweens()
                     .Property(group, &engine::CanvasGroup::Alpha, &engine::CanvasGroup::SetAlpha, 0.0f, duration)
                     .SetDelay(delay)
                     .OnStart([ref] {
                         if (engine::CanvasGroup* g = ref.Get()) {
                             g->SetInteractable(false);
                             g->SetBlocksTouches(false);
                         }
                     });
    // Completion has no other work here, so an empty callback needs no handler.
    if (callback) tween.OnComplete(std::move(callback));
    return tween;
}

// Looks at alpha alone: 0.99 is already inactive, while a group at 1 that refuses touches counts
// as active.
bool CanvasGroupExtension::IsActive(const engine::CanvasGroup& group) {
    return std::fabs(group.Alpha() - 1.0f) <= std::numeric_limits<float>::epsilon();
}

}  // namespace Extensions

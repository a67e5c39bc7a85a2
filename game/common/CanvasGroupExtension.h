#pragma once
// Fades of a canvas group (alpha, interactable, touch blocking for everything under it), used by
// windows and overlays. A fade kills the group's running tweens first, so two fades never fight.
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
}

namespace Extensions {

class CanvasGroupExtension {
public:
    static void Set(engine::CanvasGroup& group, float alpha, bool interactable, bool blocksRaycasts);
    // After `delay` seconds fades the alpha to 1 over `duration`; when it completes the group takes
    // touches and `callback` runs. A negative duration or delay is an ArgumentError ("Value cannot
    // be negative") for "duration" or "delay", and nothing fades.
    static engine::Tween Show(engine::CanvasGroup& group, float duration, float delay = 0,
                              std::function<void()> callback = {});
    // After `delay` fades the alpha to 0 over `duration`; the group stops taking touches when the
    // fade starts, and `callback` runs when it completes. Same errors as Show.
    static engine::Tween Hide(engine::CanvasGroup& group, float duration, float delay = 0,
                              std::function<void()> callback = {});
    // The alpha is 1 within float tolerance.
    static bool IsActive(const engine::CanvasGroup& group);
};

}  // namespace Extensions

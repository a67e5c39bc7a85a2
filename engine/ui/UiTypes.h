#pragma once
// Small value types shared by the UI components.
#include <cstdint>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

namespace engine {

class RectTransform;

// Whether an element takes touches, and what it does with a press it takes.
//   Auto    Stop when the node shows an image, a button, a drop-down or another touch target;
//           otherwise Ignore. Texts are not touch targets by themselves.
//   Stop    takes touches; a press on it belongs to the UI (gameplay never sees it).
//   Pass    takes touches (enter, exit, down, up, click) but lets the press through to gameplay:
//           the battlefield's drawing zone is one.
//   Ignore  invisible to the pointer; what lies below gets the touch.
enum class TouchFilter : std::uint8_t { Auto, Stop, Pass, Ignore };

// The pointer as a UI element sees it. Positions in screen pixels from the bottom-left.
struct UiPointerEvent {
    Vector2 position;
    Vector2 pressPosition;  // where the current (or last) press began
    RectTransform* target;  // the element the event is delivered to (valid during the call)
};

// The turn of rotated elements: maps the unrotated layout onto the screen (p' = M p + t).
struct UiRotation {
    float a = 1, b = 0, c = 0, d = 1;  // M = [a b; c d]
    Vector2 t;
    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + t.x, c * p.x + d * p.y + t.y}; }
    // M is a rotation: its inverse is its transpose.
    constexpr Vector2 Unapply(Vector2 p) const {
        const Vector2 q{p.x - t.x, p.y - t.y};
        return {a * q.x + c * q.y, b * q.x + d * q.y};
    }
    // This turn after `inner`: (this o inner)(p) = this(inner(p)).
    constexpr UiRotation Then(const UiRotation& inner) const {
        return {a * inner.a + b * inner.c, a * inner.b + b * inner.d, c * inner.a + d * inner.c,
                c * inner.b + d * inner.d, Apply(inner.t)};
    }
};

// A rectangle's frame after layout: where it lies on screen and what its groups make of it.
// Elements turned by their node's rotation (about the screen's axis, around their pivot; children
// turn with them) keep `screenRect` unrotated and give the turn in `rotation`.
struct UiElementState {
    Rect screenRect;      // pixels from the bottom-left, scale applied, before any rotation
    Vector2 scale{1, 1};  // screen pixels per canvas unit on each axis (canvas scale x node scales)
    float alpha = 1;      // the product of every group's alpha above it
    bool interactable = true;
    bool blocksTouches = true;
    bool rotated = false;  // this element or one above it is turned
    UiRotation rotation;   // identity unless rotated
    bool clipped = false;  // a mask at or above it limits it to `clip` (screen pixels)
    Rect clip;
};

}  // namespace engine

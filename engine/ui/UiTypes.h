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

// A rectangle's frame after layout: where it lies on screen and what its groups make of it.
struct UiElementState {
    Rect screenRect;      // pixels from the bottom-left, scale applied
    Vector2 scale{1, 1};  // screen pixels per canvas unit on each axis (canvas scale x node scales)
    float alpha = 1;      // the product of every group's alpha above it
    bool interactable = true;
    bool blocksTouches = true;
};

}  // namespace engine

/*
 * Answers whether the pointer is in the drawing zone, in one of two modes. Awake picks the mode:
 * with a RectTransform the enter and exit events set inside_, otherwise IsInside tests the
 * pointer's position on each call.
 */
#include "game/ui/DrawingInputZone.h"

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/runtime/Node.h"
#include "engine/ui/RectTransform.h"

void DrawingInputZone::Awake() {
    engine::RectTransform* rect = GetNode().GetComponent<engine::RectTransform>();
    if (!rect) return;
    tracksPointer_ = false;
    rect->OnPointerEnter().AddListener(*this, [this](const engine::UiPointerEvent&) { OnPointerEnter(); });
    rect->OnPointerExit().AddListener(*this, [this](const engine::UiPointerEvent&) { OnPointerExit(); });
}

// Computed on each call, so it follows screen size changes. On a 1000 by 2000 screen an _area of
// [0, 0.22, 1, 0.78] gives x 0, y 440, width 1000 and height 1560.
engine::Rect DrawingInputZone::PixelRect() const {
    if (const auto* rect = GetNode().GetComponent<engine::RectTransform>()) return rect->ScreenRect();
    const auto w = static_cast<float>(engine::Screen::Width());
    const auto h = static_cast<float>(engine::Screen::Height());
    return {_area.x * w, _area.y * h, _area.width * w, _area.height * h};
}

bool DrawingInputZone::Contains(engine::Vector2 screenPoint) const {
    return PixelRect().Contains(screenPoint);
}

bool DrawingInputZone::IsInside() const {
    if (!tracksPointer_) return inside_;
    return IsActiveAndEnabled() && Contains(engine::Input::PointerPosition());
}

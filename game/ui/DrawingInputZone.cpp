#include "game/ui/DrawingInputZone.h"

#include "engine/input/Input.h"
#include "engine/input/Screen.h"

engine::Rect DrawingInputZone::PixelRect() const {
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

#pragma once
// The attack pointer's picture on the overlay: the arrow sprite over its rectangle, turned so that
// it points where the pointer's down side faces (at the off-screen spot, or down onto the spot in
// bounds), and as opaque as the pointer says. Sits on the picture node under a Pointer.
#include <string>

#include "engine/core/Color.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
struct Sprite;
}

namespace Gameplay {

class Pointer;

class PointerArrow final : public engine::UiBehaviour {
public:
    // Editor-set: the picture, drawn pointing right when not turned, and its colour.
    std::string _sprite = "pointer";
    engine::Color _color = engine::Color::White();

    // Degrees counter-clockwise the picture is drawn turned by (the last draw's).
    float DrawnAngle() const { return drawnAngle_; }

    void Draw(engine::UiPainter& painter, const engine::UiElementState& state) override;

private:
    const engine::Sprite* sprite_ = nullptr;
    bool spriteResolved_ = false;
    float drawnAngle_ = 0;
};

}  // namespace Gameplay

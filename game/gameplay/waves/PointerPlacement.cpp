/*
 * Plain arithmetic with no state: the spot is tested against the margins, the sides it passes
 * choose the angle, and the clamped spot is then shifted by the bob along the turned up direction.
 */
#include "game/gameplay/waves/PointerPlacement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Gameplay {

namespace {

// Corners are tested first, since a corner also satisfies the single-edge cases. Right and top win
// if both opposite sides are set.
float EdgeAngle(bool left, bool right, bool top, bool bottom) {
    const bool horizontal = left || right, vertical = top || bottom;
    if (horizontal && vertical) {
        if (right) return top ? 135.0f : 45.0f;
        return top ? -135.0f : -45.0f;
    }
    if (horizontal) return left ? -90.0f : 90.0f;
    if (vertical) return top ? -180.0f : 0.0f;
    return 0.0f;
}

}  // namespace

PointerPlacement PlacePointer(engine::Vector3 spot, const PointerLimits& limits, float bob) {
    const bool left = spot.x < limits.widthLimit;
    const bool right = spot.x > limits.width - limits.widthLimit;
    const bool top = spot.y > limits.height - limits.topLimit;
    const bool bottom = spot.y < limits.topLimit;

    PointerPlacement placement;
    placement.outside = left || right || top || bottom;
    placement.angle = EdgeAngle(left, right, top, bottom);
    // Kept apart: a screen narrower than both margins pins to its left margin instead of failing.
    const float maxX = std::max(limits.widthLimit, limits.width - limits.widthLimit);
    // With height 1080, anchor 1 and margin 100 the highest y is 980; the outer max keeps the
    // clamp's bounds in order on a very low overlay.
    const float maxY = std::max(0.0f, limits.topAnchor * limits.height - limits.topLimit);
    placement.position = {std::clamp(spot.x, limits.widthLimit, maxX), std::clamp(spot.y, 0.0f, maxY),
                          spot.z};
    // Its own up direction: (0, 1) turned by the angle.
    const float radians = placement.angle * std::numbers::pi_v<float> / 180.0f;
    // Pinned left, the angle is -90 and its sine -1, so a bob of 50 moves x from 100 to 150, into
    // the screen.
    placement.position.x += -std::sin(radians) * bob;
    placement.position.y += std::cos(radians) * bob;
    return placement;
}

}  // namespace Gameplay

#pragma once
// Where an attack pointer sits on the overlay for a marked spot in screen space, and how it turns.
// Screen units are pixels from the bottom-left; angles are degrees about the screen's axis,
// counter-clockwise. A spot off screen pins the pointer to the nearest edge or corner, turned so
// that its down side faces the spot; the bob moves it inwards along its own up direction.
#include "engine/core/Vector3.h"

namespace Gameplay {

struct PointerLimits {
    float width = 0;         // the overlay's pixel width (W)
    float height = 0;        // the overlay's pixel height (H)
    float topAnchor = 1;     // the overlay rectangle's top anchor, as a fraction of the screen height
    float widthLimit = 100;  // margin from the left and right edges
    float topLimit = 100;    // margin from the top and bottom edges
};

struct PointerPlacement {
    engine::Vector3 position;  // after clamping and the bob
    float angle = 0;           // 0 in bounds; -90 left, 90 right, -180 top, 0 bottom, corners between
    bool outside = false;      // the spot is off the safe area (the picture shows)
};

// `spot`: the marked spot projected (depth already made positive for a spot behind the camera);
// `bob`: the bob offset in screen units (height x phase).
PointerPlacement PlacePointer(engine::Vector3 spot, const PointerLimits& limits, float bob);

}  // namespace Gameplay

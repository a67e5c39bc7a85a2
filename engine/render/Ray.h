#pragma once
// A half-line in world space: where a screen point looks, or a physics query.
#include "engine/core/Vector3.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length when made by the camera

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine

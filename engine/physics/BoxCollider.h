#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    // Full edge lengths in local units; negative components are refused with a warning.
    Vector3 Size() const { return params_.size; }
    void SetSize(Vector3 size);
};

}  // namespace engine

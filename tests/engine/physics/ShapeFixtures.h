/*
 * Fills in shape parameters and poses for the tests, leaving whatever is not passed in at its
 * default.
 */
#pragma once
// Shorthands for building shapes and poses in the physics tests.
#include "engine/physics/PhysicsTypes.h"

namespace physicstest {

// Sets no kind, so it relies on ShapeParams starting out as a sphere.
inline engine::ShapeParams Sphere(float r) {
    engine::ShapeParams p;
    p.radius = r;
    return p;
}
inline engine::ShapeParams Box(engine::Vector3 size) {
    engine::ShapeParams p;
    p.kind = engine::ColliderShape::Box;
    p.size = size;
    return p;
}
// Height includes both caps; direction 0, 1 or 2 lays the axis along x, y or z.
inline engine::ShapeParams Capsule(float r, float h, int direction = 1) {
    engine::ShapeParams p;
    p.kind = engine::ColliderShape::Capsule;
    p.radius = r;
    p.height = h;
    p.direction = direction;
    return p;
}
inline engine::Pose At(engine::Vector3 p, engine::Quaternion q = engine::Quaternion::Identity(),
                       engine::Vector3 s = engine::Vector3::One()) {
    return {p, q, s};
}

}  // namespace physicstest

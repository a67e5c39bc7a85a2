#pragma once
// Small grounds for navigation tests: a flat square with optional box obstacles.
#include <initializer_list>

#include "engine/navigation/NavMeshGeometry.h"

namespace navtest {

struct Box {
    engine::Vector3 center;
    engine::Vector3 size;
};

inline engine::NavMeshGeometry Ground(float size, std::initializer_list<Box> obstacles = {}) {
    engine::NavMeshGeometry g;
    g.AddPlane({0, 0, 0}, {size, 0, size}, engine::Quaternion::Identity());
    for (const Box& b : obstacles) g.AddObstacleBox(b.center, b.size, engine::Quaternion::Identity());
    return g;
}

}  // namespace navtest

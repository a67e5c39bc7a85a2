#pragma once
// World-space input of one navigation-mesh build: walkable ground as triangles, and obstacle
// volumes that carve holes into it. Level content fills it through NavMeshSource components; tests
// and tools fill it directly.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

// An upright prism whose footprint is a convex polygon (x/z, counter-clockwise or clockwise);
// everything walkable inside it between minY and maxY is removed (and eroded by the agent radius).
struct NavObstacleVolume {
    std::vector<Vector3> footprint;  // y ignored
    float minY = 0;
    float maxY = 0;
};

class NavMeshGeometry {
public:
    void Clear();
    bool Empty() const { return indices_.empty(); }

    // One triangle, world units. Winding does not matter: every triangle is walkable ground when
    // its slope allows.
    void AddTriangle(Vector3 a, Vector3 b, Vector3 c);
    // A flat rectangle centred on `center`, `size` along its local x and z, turned by `rotation`.
    void AddPlane(Vector3 center, Vector3 size, Quaternion rotation);
    // All six faces of a box (its top is walkable, its sides block).
    void AddBox(Vector3 center, Vector3 size, Quaternion rotation);
    // A box that carves a hole: its footprint on the ground between its bottom and top.
    void AddObstacleBox(Vector3 center, Vector3 size, Quaternion rotation);
    void AddObstacle(NavObstacleVolume volume) { obstacles_.push_back(std::move(volume)); }

    const std::vector<float>& Vertices() const { return vertices_; }  // x, y, z per vertex
    const std::vector<int>& Indices() const { return indices_; }      // three per triangle
    const std::vector<NavObstacleVolume>& Obstacles() const { return obstacles_; }
    int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }

    // Why the geometry cannot be built from, or empty when it can: no triangles, non-finite
    // coordinates, only zero-area triangles, or no extent on the ground plane.
    std::string Problem() const;
    // Axis-aligned bounds of the triangles.
    void Bounds(float* bmin, float* bmax) const;

private:
    int AddVertex(Vector3 v);
    std::vector<float> vertices_;
    std::vector<int> indices_;
    std::vector<NavObstacleVolume> obstacles_;
};

}  // namespace engine

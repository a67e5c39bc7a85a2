#pragma once
// Ground, roads and obstacles as level content describes them for navigation: a box, a flat plane
// or a triangle mesh in the node's space. Walkable sources add ground; obstacles carve holes.
// A surface collects the sources under its node (or the whole scene) whose mask has its agent kind.
#include <cstdint>
#include <vector>

#include "engine/navigation/NavMeshGeometry.h"
#include "engine/runtime/Component.h"

namespace engine {

enum class NavSourceShape { Box, Plane, Mesh };
enum class NavSourceRole { Walkable, Obstacle };

class NavMeshSource : public Component {
public:
    NavSourceShape _shape = NavSourceShape::Plane;
    NavSourceRole _role = NavSourceRole::Walkable;
    Vector3 _center;                 // local offset
    Vector3 _size{10, 1, 10};        // local size (a plane uses x and z)
    std::vector<Vector3> _vertices;  // Mesh: local vertices
    std::vector<int> _triangles;     // Mesh: three indices per triangle
    std::int32_t _agentMask = -1;    // bit k set: used by the surface of agent kind k

    bool AppliesTo(int agentTypeId) const;
    // Adds this source in world space (node transform applied). Bad mesh indices are skipped (logged).
    void AppendTo(NavMeshGeometry& geometry) const;
};

}  // namespace engine

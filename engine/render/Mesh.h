#pragma once
// Triangle geometry a renderer can draw instead of a primitive shape (the level's ground). Shared
// read-only between the renderers that show it; the GL backend uploads it once per mesh.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"

namespace engine {

struct Mesh {
    std::string name;
    std::vector<Vector3> vertices;       // local space
    std::vector<Vector3> normals;        // one per vertex, or empty (the backend derives flat ones)
    std::vector<std::uint32_t> indices;  // three per triangle, counter-clockwise seen from outside

    // Empty string when the mesh is drawable; otherwise what is wrong with it.
    std::string Problem() const;
};

}  // namespace engine

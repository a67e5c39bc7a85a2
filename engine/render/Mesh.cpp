#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {

std::string Mesh::Problem() const {
    if (indices.empty() || indices.size() % 3 != 0) return "the index count must be a positive multiple of 3";
    if (!normals.empty() && normals.size() != vertices.size()) return "there must be one normal per vertex";
    const auto maxIndex = *std::max_element(indices.begin(), indices.end());
    if (maxIndex >= vertices.size()) return "an index points past the last vertex";
    for (const Vector3& v : vertices)
        if (!v.IsFinite()) return "a vertex is not a finite point";
    return {};
}

}  // namespace engine

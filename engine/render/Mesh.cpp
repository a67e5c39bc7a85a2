/*
 * Hands out mesh ids from one process-wide counter and checks geometry. Declaring the copy
 * operations suppresses the implicit moves, so moving a mesh copies it and takes a new id too.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>

namespace engine {

std::uint64_t Mesh::NextId() {
    static std::atomic<std::uint64_t> next{1};
    // Relaxed order is enough: ids need only differ, and no other data is published through the
    // counter.
    return next.fetch_add(1, std::memory_order_relaxed);
}

Mesh::Mesh(const Mesh& other)
    : name(other.name),
      vertices(other.vertices),
      normals(other.normals),
      indices(other.indices),
      id_(NextId()) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    name = other.name;
    vertices = other.vertices;
    normals = other.normals;
    indices = other.indices;
    id_ = NextId();
    return *this;
}

std::string Mesh::Problem() const {
    if (indices.empty() || indices.size() % 3 != 0) return "the index count must be a positive multiple of 3";
    if (!normals.empty() && normals.size() != vertices.size()) return "there must be one normal per vertex";
    // max_element needs a non-empty list, which the first check ensures.
    const auto maxIndex = *std::max_element(indices.begin(), indices.end());
    if (maxIndex >= vertices.size()) return "an index points past the last vertex";
    for (const Vector3& v : vertices)
        if (!v.IsFinite()) return "a vertex is not a finite point";
    return {};
}

}  // namespace engine

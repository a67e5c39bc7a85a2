#pragma once
// Triangle geometry a renderer can draw instead of a primitive shape (the level's ground). Shared
// read-only between the renderers that show it; the GL backend uploads it once per mesh id.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"

namespace engine {

struct Mesh {
    Mesh() : id_(NextId()) {}
    // A copy is another mesh (it may be edited apart from the original), so it takes a new id.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::string name;
    std::vector<Vector3> vertices;  // local space
    std::vector<Vector3> normals;   // one per vertex, or empty (the backend derives flat ones)
    // Three per triangle, counter-clockwise seen from outside; in our left-handed world (x right,
    // y up, z forward) the outward normal of (a, b, c) is (c - a) x (b - a).
    std::vector<std::uint32_t> indices;

    // Names this mesh for backends that keep GPU copies; never reused in the process, even after
    // the mesh is freed. The contents are read once per id: build a new Mesh to change a drawn one.
    std::uint64_t Id() const { return id_; }

    // Empty string when the mesh is drawable; otherwise what is wrong with it.
    std::string Problem() const;

private:
    static std::uint64_t NextId();
    std::uint64_t id_;
};

}  // namespace engine

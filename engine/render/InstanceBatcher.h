#pragma once
// Turns a frame's renderers into one instance array per (shape, opaque or blended) and per mesh,
// so a GL backend draws 4,000 units as a handful of instanced calls. Pure CPU: tests and
// benchmarks run it without a GL context. Arrays keep their capacity between frames.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/FrameData.h"

namespace engine {

// What the instanced shader reads per instance, tightly packed as floats.
struct InstanceData {
    float world[16];    // local-to-world, column-major
    float normal[9];    // inverse-transpose of the upper 3x3 (up to scale), column-major
    float color[4];     // "_Color"
    float emission[4];  // "_EmissionColor" (the hit flash)
};
static_assert(sizeof(InstanceData) == 33 * sizeof(float));

struct InstanceBatch {
    ShapeKind shape = ShapeKind::Box;
    const Mesh* mesh = nullptr;  // ShapeKind::Mesh only
    bool blended = false;        // colour alpha below 1: drawn after the opaque ones, blended
    std::vector<InstanceData> instances;
};

// A bounding sphere of everything drawn (what the shadow map must cover).
struct DrawBounds {
    Vector3 center;
    float radius = 0;
    bool empty = true;
};

class InstanceBatcher {
public:
    // Sorts `items` into batches; the previous frame's batches are reused.
    void Build(std::span<const RenderItem> items);
    // Batches with at least one instance: primitives first (opaque, then blended), then meshes.
    std::span<const InstanceBatch* const> Batches() const { return active_; }
    const DrawBounds& Bounds() const { return bounds_; }

    // Local radius of each primitive shape (as ShapeKind describes them).
    static float ShapeRadius(ShapeKind shape);
    // Local bounding radius of a mesh, around its origin.
    static float MeshRadius(const Mesh& mesh);

private:
    static constexpr int kPrimitives = 5;  // Box .. Plane
    InstanceBatch& MeshBatch(const Mesh* mesh, bool blended);

    std::array<InstanceBatch, kPrimitives * 2> primitives_;
    std::vector<InstanceBatch> meshes_;
    std::size_t meshCount_ = 0;
    std::vector<const InstanceBatch*> active_;
    DrawBounds bounds_;
    std::vector<std::pair<std::uint64_t, float>> meshRadii_;  // by mesh id, a few entries
};

}  // namespace engine

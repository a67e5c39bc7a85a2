/*
 * Groups render items into instance arrays and measures the sphere that encloses them. Build is
 * one pass over the items: each picks a batch by shape or mesh and by opacity, appends its
 * instance data and widens a running box. Only afterwards are the batches collected, in draw
 * order, as pointers into the batcher's own storage, so what Batches returns holds until the next
 * Build.
 */
#include "engine/render/InstanceBatcher.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Length of a basis column, which is the scale along that local axis.
float ColumnLength(const Matrix4& m, int c) {
    return std::sqrt(m.m[c * 4] * m.m[c * 4] + m.m[c * 4 + 1] * m.m[c * 4 + 1] +
                     m.m[c * 4 + 2] * m.m[c * 4 + 2]);
}

// Cofactor matrix of the upper 3x3: the inverse-transpose times the determinant. Normals only
// need the direction, so the shader normalises and no division (or singular check) is needed.
void NormalMatrix(const Matrix4& w, float out[9]) {
    const auto a = [&](int r, int c) { return w(r, c); };
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            // The wrapped indices carry the cofactor signs, so no separate sign table is needed. A
            // scale of (2, 1, 1) gives the diagonal (1, 2, 2), the same direction as the inverse
            // (0.5, 1, 1).
            out[c * 3 + r] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
        }
    }
}

void CopyColor(Color c, float out[4]) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

}  // namespace

// Values are rounded up, so the sphere never falls short of the shape: the cube's half diagonal is
// 0.86603. Meshes return 0 here and are measured by MeshRadius.
float InstanceBatcher::ShapeRadius(ShapeKind shape) {
    switch (shape) {
        case ShapeKind::Box:
            return 0.8661f;  // half the diagonal of a unit cube
        case ShapeKind::Sphere:
            return 0.5f;
        case ShapeKind::Capsule:
        case ShapeKind::Cylinder:
            return 1.1181f;  // corner of a radius 0.5, half-height 1 cylinder
        case ShapeKind::Plane:
            return 0.7072f;
        case ShapeKind::Mesh:
            break;
    }
    return 0;
}

float InstanceBatcher::MeshRadius(const Mesh& mesh) {
    float r2 = 0;
    // Compares squared lengths and takes one root at the end; a mesh without vertices gives 0.
    for (const Vector3& v : mesh.vertices) r2 = std::max(r2, v.x * v.x + v.y * v.y + v.z * v.z);
    return std::sqrt(r2);
}

InstanceBatch& InstanceBatcher::MeshBatch(const Mesh* mesh, bool blended) {
    for (std::size_t i = 0; i < meshCount_; ++i)
        if (meshes_[i].mesh == mesh && meshes_[i].blended == blended) return meshes_[i];
    // Entries past meshCount_ are left over from earlier frames and are reused for their array
    // capacity. Growing the vector moves the batches, so a returned reference is good only until
    // the next call.
    if (meshCount_ == meshes_.size()) meshes_.emplace_back();
    InstanceBatch& b = meshes_[meshCount_++];
    b.shape = ShapeKind::Mesh;
    b.mesh = mesh;
    b.blended = blended;
    b.instances.clear();
    return b;
}

void InstanceBatcher::Build(std::span<const RenderItem> items) {
    // The first five slots are opaque and the next five blended: slot 7 is shape 2, blended.
    // Build's lookup below relies on the same layout.
    for (int i = 0; i < kPrimitives * 2; ++i) {
        primitives_[i].shape = static_cast<ShapeKind>(i % kPrimitives);
        primitives_[i].blended = i >= kPrimitives;
        primitives_[i].instances.clear();
    }
    meshCount_ = 0;
    // Starts inside out, so the first item's extents replace both corners.
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    bool any = false;

    for (const RenderItem& item : items) {
        if (item.shape == ShapeKind::Mesh && !item.mesh) continue;
        static const Material kDefault = Material::Default();
        const Material& material = item.material ? *item.material : kDefault;
        // A missing colour has to be caught here, because GetColor would return clear and the item
        // would land in a blended batch.
        const Color color =
            material.HasColor(Material::kColor) ? material.GetColor(Material::kColor) : Color::White();
        const bool blended = color.a < 0.999f;
        InstanceBatch& batch = item.shape == ShapeKind::Mesh
                                   ? MeshBatch(item.mesh, blended)
                                   : primitives_[static_cast<int>(item.shape) + (blended ? kPrimitives : 0)];
        InstanceData& d = batch.instances.emplace_back();
        std::copy(std::begin(item.world.m), std::end(item.world.m), d.world);
        NormalMatrix(item.world, d.normal);
        CopyColor(color, d.color);
        CopyColor(material.GetColor(Material::kEmissionColor), d.emission);

        float local = 0;
        if (item.shape == ShapeKind::Mesh) {
            // Radii are cached by mesh id, so the vertices are walked once rather than every
            // frame. Clearing the cache only costs measuring again.
            auto it = std::find_if(meshRadii_.begin(), meshRadii_.end(),
                                   [&](const auto& e) { return e.first == item.mesh->Id(); });
            if (it == meshRadii_.end()) {
                if (meshRadii_.size() > 64) meshRadii_.clear();  // old levels' meshes
                meshRadii_.emplace_back(item.mesh->Id(), MeshRadius(*item.mesh));
                it = meshRadii_.end() - 1;
            }
            local = it->second;
        } else {
            local = ShapeRadius(item.shape);
        }
        // The largest axis scale covers the others: a sphere of radius 0.5 scaled by (1, 3, 2)
        // gets r = 1.5.
        const float scale =
            std::max({ColumnLength(item.world, 0), ColumnLength(item.world, 1), ColumnLength(item.world, 2)});
        const float r = local * scale;
        const Vector3 p = item.world.GetPosition();
        // The instance stays in its batch, but an infinite position or radius would blow up the
        // bounds for the whole frame.
        if (!p.IsFinite() || !std::isfinite(r)) continue;
        lo = {std::min(lo.x, p.x - r), std::min(lo.y, p.y - r), std::min(lo.z, p.z - r)};
        hi = {std::max(hi.x, p.x + r), std::max(hi.y, p.y + r), std::max(hi.z, p.z + r)};
        any = true;
    }

    // Pointers are taken only now, since meshes_ may have reallocated during the loop. Opaque
    // primitives and meshes come before all blended ones. Mesh batches need no empty check: each
    // was created for an item that was then added.
    active_.clear();
    for (const InstanceBatch& b : primitives_)
        if (!b.blended && !b.instances.empty()) active_.push_back(&b);
    for (std::size_t i = 0; i < meshCount_; ++i)
        if (!meshes_[i].blended) active_.push_back(&meshes_[i]);
    for (const InstanceBatch& b : primitives_)
        if (b.blended && !b.instances.empty()) active_.push_back(&b);
    for (std::size_t i = 0; i < meshCount_; ++i)
        if (meshes_[i].blended) active_.push_back(&meshes_[i]);

    bounds_ = {};
    if (any) {
        bounds_.center = (lo + hi) * 0.5f;
        // Half the box diagonal, with a floor of 0.5 so the radius is never zero. Corners at -1
        // and 1 on each axis give about 1.73.
        bounds_.radius = std::max(0.5f, (hi - lo).Magnitude() * 0.5f);
        bounds_.empty = false;
    }
}

}  // namespace engine

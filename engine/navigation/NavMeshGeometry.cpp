/*
 * Collects ground triangles and obstacle volumes for a navigation build. The shape helpers split
 * planes and boxes into triangles that all pass through AddTriangle, which fixes their winding and
 * appends to flat vertex and index arrays. Obstacles are kept apart as upright prisms and do not
 * widen the bounds. Problem checks the collected data, and has to pass before Bounds gives a
 * usable grid.
 */
#include "engine/navigation/NavMeshGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

void NavMeshGeometry::Clear() {
    vertices_.clear();
    indices_.clear();
    obstacles_.clear();
}

int NavMeshGeometry::AddVertex(Vector3 v) {
    // Three floats make one vertex, so 9 stored floats mean the next index is 3.
    int index = static_cast<int>(vertices_.size() / 3);
    vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
    return index;
}

void NavMeshGeometry::AddTriangle(Vector3 a, Vector3 b, Vector3 c) {
    // Recast rasterises counter-clockwise triangles seen from above as walkable; make every triangle
    // face up so authors need not care about winding.
    Vector3 n = Vector3::Cross(b - a, c - a);
    // Swapping two corners reverses the normal. A vertical triangle has n.y of 0 and keeps its
    // order.
    if (n.y < 0) std::swap(b, c);
    // Corners are not shared between triangles: each one adds three vertices of its own, so a box
    // stores 36.
    int ia = AddVertex(a), ib = AddVertex(b), ic = AddVertex(c);
    indices_.insert(indices_.end(), {ia, ib, ic});
}

void NavMeshGeometry::AddPlane(Vector3 center, Vector3 size, Quaternion rotation) {
    Vector3 hx = rotation * Vector3{size.x * 0.5f, 0, 0};
    Vector3 hz = rotation * Vector3{0, 0, size.z * 0.5f};
    // The corners run around the rectangle, so the two triangles below meet along the diagonal p0
    // to p2 without gap or overlap. size.y plays no part.
    Vector3 p0 = center - hx - hz, p1 = center + hx - hz, p2 = center + hx + hz, p3 = center - hx + hz;
    AddTriangle(p0, p1, p2);
    AddTriangle(p0, p2, p3);
}

void NavMeshGeometry::AddBox(Vector3 center, Vector3 size, Quaternion rotation) {
    Vector3 h = size * 0.5f;
    Vector3 corner[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the sides: 1 for +x, 2 for +y, 4 for +z. Corner 5 is thus +x, -y,
        // +z, and the top face uses 2, 3, 7 and 6, which all have bit 2 set.
        Vector3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        corner[i] = center + rotation * local;
    }
    // Faces as corner quads; AddTriangle turns each upward, which only matters for the top.
    static constexpr int kFaces[6][4] = {{2, 3, 7, 6}, {0, 1, 5, 4}, {0, 2, 6, 4},
                                         {1, 3, 7, 5}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& f : kFaces) {
        AddTriangle(corner[f[0]], corner[f[1]], corner[f[2]]);
        AddTriangle(corner[f[0]], corner[f[2]], corner[f[3]]);
    }
}

void NavMeshGeometry::AddObstacleBox(Vector3 center, Vector3 size, Quaternion rotation) {
    Vector3 h = size * 0.5f;
    NavObstacleVolume volume;
    // Starts inverted so that the first corner replaces both limits.
    float minY = std::numeric_limits<float>::max(), maxY = -std::numeric_limits<float>::max();
    for (int i = 0; i < 8; ++i) {
        Vector3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        Vector3 p = center + rotation * local;
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // The footprint of an upright box; a tilted box is approximated by its upright hull.
    for (Vector3 local :
         {Vector3{-h.x, 0, -h.z}, Vector3{h.x, 0, -h.z}, Vector3{h.x, 0, h.z}, Vector3{-h.x, 0, h.z}})
        volume.footprint.push_back(center + rotation * local);
    volume.minY = minY;
    volume.maxY = maxY;
    obstacles_.push_back(std::move(volume));
}

// Without vertices the result stays inverted, with minimum above maximum, so callers check for
// empty ground first.
void NavMeshGeometry::Bounds(float* bmin, float* bmax) const {
    for (int k = 0; k < 3; ++k) {
        bmin[k] = std::numeric_limits<float>::max();
        bmax[k] = -std::numeric_limits<float>::max();
    }
    for (std::size_t i = 0; i < vertices_.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            bmin[k] = std::min(bmin[k], vertices_[i + k]);
            bmax[k] = std::max(bmax[k], vertices_[i + k]);
        }
}

std::string NavMeshGeometry::Problem() const {
    if (indices_.empty()) return "no ground triangles";
    // Checked before any arithmetic, because a NaN would slip through the comparisons in Bounds
    // unnoticed.
    for (float v : vertices_)
        if (!std::isfinite(v)) return "ground has a non-finite coordinate";
    for (const auto& o : obstacles_) {
        if (!std::isfinite(o.minY) || !std::isfinite(o.maxY)) return "obstacle has a non-finite height";
        for (Vector3 p : o.footprint)
            if (!p.IsFinite()) return "obstacle has a non-finite coordinate";
    }
    bool anyArea = false;
    // One usable triangle is enough, so the loop stops at the first; flat ones beside it are
    // tolerated.
    for (std::size_t t = 0; t < indices_.size() && !anyArea; t += 3) {
        const float* a = &vertices_[indices_[t] * 3];
        const float* b = &vertices_[indices_[t + 1] * 3];
        const float* c = &vertices_[indices_[t + 2] * 3];
        Vector3 n = Vector3::Cross(Vector3{b[0] - a[0], b[1] - a[1], b[2] - a[2]},
                                   Vector3{c[0] - a[0], c[1] - a[1], c[2] - a[2]});
        // The cross product is twice the area, here squared: legs of 0.01 give 0.0001, squared
        // 1e-8, which passes.
        anyArea = n.SqrMagnitude() > 1e-12f;
    }
    if (!anyArea) return "every ground triangle has zero area";
    float bmin[3], bmax[3];
    Bounds(bmin, bmax);
    // Catches ground that has area but no floor plan, such as a single wall along x, whose z
    // extent is 0.
    if (bmax[0] - bmin[0] <= 0 || bmax[2] - bmin[2] <= 0) return "ground has no extent on the x/z plane";
    return {};
}

}  // namespace engine

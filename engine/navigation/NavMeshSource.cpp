/*
 * Turns a node's box, plane or triangle-mesh description into world-space geometry for a mesh
 * build. AppliesTo decides whether the source counts for an agent kind, and AppendTo then adds it
 * as ground or as a carved hole, depending on the role. The shape is tested first and the role
 * second.
 */
#include "engine/navigation/NavMeshSource.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/runtime/Node.h"

namespace engine {

bool NavMeshSource::AppliesTo(int agentTypeId) const {
    // Shifting a 32-bit value by 32 or more is undefined, so kinds outside 0 to 31 match just the
    // mask with all bits set.
    if (agentTypeId < 0 || agentTypeId > 31) return _agentMask == -1;
    // With mask 5 (binary 101), kind 2 gives 5 >> 2 = 1 and matches, while kind 1 gives 2, whose
    // low bit is 0.
    return (static_cast<std::uint32_t>(_agentMask) >> agentTypeId) & 1u;
}

void NavMeshSource::AppendTo(NavMeshGeometry& geometry) const {
    const Node& node = GetNode();
    const Quaternion rotation = node.Rotation();
    const Vector3 scale = node.LossyScale();
    const Vector3 center = node.TransformPoint(_center);
    const Vector3 size = Vector3::Scale(_size, scale);
    if (_shape == NavSourceShape::Box) {
        if (_role == NavSourceRole::Obstacle)
            geometry.AddObstacleBox(center, size, rotation);
        else
            geometry.AddBox(center, size, rotation);
        return;
    }
    if (_shape == NavSourceShape::Plane) {
        // A hole is cut between the box's bottom and top, so a flat plane is given a height of at
        // least 0.1.
        if (_role == NavSourceRole::Obstacle)
            geometry.AddObstacleBox(center, {size.x, std::max(size.y, 0.1f), size.z}, rotation);
        else
            geometry.AddPlane(center, size, rotation);
        return;
    }
    const int count = static_cast<int>(_vertices.size());
    if (_role == NavSourceRole::Obstacle) {
        // A mesh obstacle carves its upright bounding box in the node's space.
        if (_vertices.empty()) return;
        // Starting from the first vertex rather than zero keeps the node's origin out of the box
        // when the mesh lies away from it.
        Vector3 lo = _vertices[0], hi = _vertices[0];
        for (Vector3 v : _vertices) {
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
        }
        // The midpoint takes the whole node transform but the extent takes scale alone, as
        // rotation is passed separately. With x from 2 to 6 and scale 2, the local centre is 4 and
        // the size 8.
        geometry.AddObstacleBox(node.TransformPoint((lo + hi) * 0.5f), Vector3::Scale(hi - lo, scale),
                                rotation);
        return;
    }
    int skipped = 0;
    // Leftover indices form no triangle: 7 indices give two, and the seventh is reported below as
    // one more bad triangle.
    for (std::size_t t = 0; t + 2 < _triangles.size(); t += 3) {
        const int a = _triangles[t], b = _triangles[t + 1], c = _triangles[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            ++skipped;
            continue;
        }
        geometry.AddTriangle(node.TransformPoint(_vertices[static_cast<std::size_t>(a)]),
                             node.TransformPoint(_vertices[static_cast<std::size_t>(b)]),
                             node.TransformPoint(_vertices[static_cast<std::size_t>(c)]));
    }
    if (skipped || _triangles.size() % 3)
        Log::Error("{}: navigation source mesh has {} triangles with bad indices; they were skipped",
                   node.Name(), skipped + (_triangles.size() % 3 ? 1 : 0));
}

}  // namespace engine

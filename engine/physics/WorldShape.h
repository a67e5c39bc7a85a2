#pragma once
// A collider's shape resolved into world space, and the exact overlap tests between shapes.
// Touching counts as overlapping, so a point exactly at a blast's edge is inside it.
#include <algorithm>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

struct WorldShape {
    // What MoveTo reads and writes comes first, so re-placing a walking body touches few cache lines.
    ColliderShape kind = ColliderShape::Sphere;
    float radius = 0;  // sphere, capsule
    Vector3 center;    // sphere and box centre; capsule segment midpoint
    // What the rotation and scale give, kept so a pose that only moves re-places the shape
    // (MoveTo) with the very floats a full Resolve would give.
    Vector3 offset;                // centre from the pose's position
    Vector3 reach;                 // box: the AABB's half size; capsule: centre to segment end
    Vector3 a, b;                  // capsule segment ends (equal for a capsule shorter than 2r)
    Vector3 boundsMin, boundsMax;  // world AABB
    Quaternion rotation;           // box and capsule orientation
    Vector3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // box axes in world space (boxes only)
    Vector3 halfExtents;                                  // box
    int direction = 1;                                    // capsule axis (0 x, 1 y, 2 z)

    // Resolves `params` under `pose`. A sphere's radius scales by the largest absolute scale axis; a
    // box's size by the scale per axis; a capsule's radius by the largest of its two cross axes and
    // its height by its own axis.
    static WorldShape Resolve(const ShapeParams& params, const Pose& pose);
    // The shape at a new pose position, with the rotation and scale it was resolved under.
    void MoveTo(Vector3 position);

    // Closest point of the shape's volume to `p` (p itself when inside).
    Vector3 ClosestPoint(Vector3 p) const;
};

// Closest point of segment ab to p (a when the segment is shorter than 1e-6).
inline Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 ab = b - a;
    float len = Vector3::Dot(ab, ab);
    if (len <= 1e-12f) return a;
    return a + ab * std::clamp(Vector3::Dot(p - a, ab) / len, 0.0f, 1.0f);
}
// A capsule's segment as the exact sphere test reads it: start, offset to the end and the
// reciprocal of its squared length (0 for a point), so the test needs no division.
struct Segment {
    Vector3 a, ab;
    float invLength2 = 0;
    Segment() = default;
    Segment(Vector3 from, Vector3 to) : a(from), ab(to - from) {
        const float len = Vector3::Dot(ab, ab);
        invLength2 = len <= 1e-12f ? 0.0f : 1.0f / len;
    }
};
// The sphere against the capsule around the segment with radius r. A sphere is the capsule with
// a == b: the closest point is then exactly a, so this equals the sphere-sphere test bit for bit.
inline bool SphereTouchesCapsule(const Segment& s, float r, Vector3 center, float radius) {
    const float sum = r + radius;
    const float t = std::clamp(Vector3::Dot(center - s.a, s.ab) * s.invLength2, 0.0f, 1.0f);
    return Vector3::SqrDistance(s.a + s.ab * t, center) <= sum * sum;
}
inline bool SphereTouchesCapsule(Vector3 a, Vector3 b, float r, Vector3 center, float radius) {
    return SphereTouchesCapsule(Segment(a, b), r, center, radius);
}

bool SphereOverlaps(const WorldShape& shape, Vector3 center, float radius);
// Where the ray origin + dir * t (dir unit) first enters the shape with t in [0, limit]: t and the
// surface normal there. A ray that starts inside the shape does not hit it.
bool RayHitsShape(const WorldShape& shape, Vector3 origin, Vector3 dir, float limit, float& t,
                  Vector3& normal);
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);
inline bool BoundsOverlap(const WorldShape& a, const WorldShape& b) {
    return a.boundsMin.x <= b.boundsMax.x && b.boundsMin.x <= a.boundsMax.x &&
           a.boundsMin.y <= b.boundsMax.y && b.boundsMin.y <= a.boundsMax.y &&
           a.boundsMin.z <= b.boundsMax.z && b.boundsMin.z <= a.boundsMax.z;
}

}  // namespace engine

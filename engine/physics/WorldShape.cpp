/*
 * Turns a collider's parameters and pose into a world-space shape, then answers closest-point,
 * overlap and ray queries on it. Resolve does the rotation and scale work once, keeping the
 * results in offset, radius, axes and reach; MoveTo derives centre, end points and bounds from
 * those, so a shape that only translates needs MoveTo alone. The queries read these fields and
 * change nothing. A sphere is stored with both segment ends at its centre, which lets the ray code
 * treat it as a capsule. Overlap tests compare squared distances where they can, and touching
 * counts as overlap.
 */
#include "engine/physics/WorldShape.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float MaxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}
float Component(Vector3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}
// The index order must agree with Component's, since Resolve pairs axis i with component i of the
// scale and size.
Vector3 UnitAxis(int i) {
    return i == 0 ? Vector3::Right() : (i == 1 ? Vector3::Up() : Vector3::Forward());
}

// Closest points between segments p1q1 and p2q2; returns the squared distance.
float SegmentSegmentSqr(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
    const float eps = 1e-12f;
    // s and t are the positions of the closest points along the first and second segment, each in
    // [0, 1].
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
    float s = 0, t = 0;
    // Segments of no length are handled as points, so the divisions by a and e below are not
    // reached with a zero divisor.
    if (a <= eps && e <= eps) return Vector3::SqrDistance(p1, p2);
    if (a <= eps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= eps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = Vector3::Dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments have a near-zero denominator and no unique closest pair, so s = 0
            // serves and t is fitted to it.
            s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // When t leaves the second segment it is pinned to that end and s is solved again for
            // it. With the first from (0,0,0) to (4,0,0) and the second from (6,0,3) to (6,0,1), s
            // clamps from 1.5 to 1, t = 6/4 is pinned to 1, s stays 1, and the result is 2² + 1² =
            // 5.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return Vector3::SqrDistance(p1 + d1 * s, p2 + d2 * t);
}

// Separating-axis test of two oriented boxes (the 15 axes).
bool BoxesOverlap(const WorldShape& A, const WorldShape& B) {
    float R[3][3], AbsR[3][3];
    // Nearly parallel edges give a cross product close to zero, where both sides of the edge test
    // are mostly rounding. The padding keeps that noise from passing for a gap, at the price of
    // counting boxes a hair apart as touching.
    const float eps = 1e-6f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vector3::Dot(A.axis[i], B.axis[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + eps;
        }
    // From here everything is expressed in A's axes, so R[i][j] doubles as component i of B's axis
    // j.
    Vector3 d = B.center - A.center;
    float t[3] = {Vector3::Dot(d, A.axis[0]), Vector3::Dot(d, A.axis[1]), Vector3::Dot(d, A.axis[2])};
    float ea[3] = {A.halfExtents.x, A.halfExtents.y, A.halfExtents.z};
    float eb[3] = {B.halfExtents.x, B.halfExtents.y, B.halfExtents.z};
    // A's face axes. One gap proves separation: for aligned cubes with half size 0.5 and centres
    // 1.2 apart, 1.2 > 0.5 + 0.5 ends the test.
    for (int i = 0; i < 3; ++i) {
        float rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + eb[j]) return false;
    }
    // The nine axes crossing an edge of A with an edge of B. They are not normalised, because both
    // sides of the comparison scale with the axis length.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

// The distance from a point of the segment to a convex box is convex along the segment, so a
// golden-section search finds its minimum without a general convex solver.
bool CapsuleBoxOverlap(const WorldShape& capsule, const WorldShape& box) {
    auto dist = [&](float s) {
        Vector3 p = Vector3::Lerp(capsule.a, capsule.b, s);
        return Vector3::SqrDistance(p, box.ClosestPoint(p));
    };
    const float rr = capsule.radius * capsule.radius;
    float lo = 0, hi = 1;
    // The search samples only inside the interval, so the ends are tested here first.
    if (dist(lo) <= rr || dist(hi) <= rr) return true;
    // With this ratio one inner sample can be reused after each cut, so a step costs one new
    // distance. From [0, 1] the samples are 0.382 and 0.618; keeping [0, 0.618] leaves 0.382
    // exactly where the new x2 belongs.
    const float g = 0.6180339887f;
    float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    float f1 = dist(x1), f2 = dist(x2);
    for (int i = 0; i < 40 && hi - lo > 1e-6f; ++i) {
        if (f1 <= rr || f2 <= rr) return true;
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = dist(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = dist(x2);
        }
    }
    // The samples taken by the last step have not been compared yet.
    return std::min(f1, f2) <= rr;
}

// The ray's entry into the sphere (origin outside it); t is left alone on a miss.
bool RayEntersSphere(Vector3 c, float r, Vector3 origin, Vector3 dir, float& t) {
    const Vector3 m = origin - c;
    // The quadratic has no leading factor, so dir must have unit length. For a unit sphere at the
    // origin and a ray from (-3,0,0) along +x, b = -3, cc = 8, disc = 1 and t = 3 - 1 = 2.
    const float b = Vector3::Dot(m, dir), cc = Vector3::Dot(m, m) - r * r;
    // Without this, a sphere behind the ray would give a negative root, which the clamp below
    // would turn into a hit at 0.
    if (b > 0 && cc > 0) return false;  // outside and heading away
    const float disc = b * b - cc;
    if (disc < 0) return false;
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

// The side of a capsule is the cylinder around its segment; the caps are spheres at its ends. The
// origin is outside, so the nearest entry into any of the three is the entry into the capsule.
bool RayEntersCapsule(Vector3 a, Vector3 b, float r, Vector3 origin, Vector3 dir, float& t) {
    bool hit = false;
    float best = INFINITY, s;
    if (RayEntersSphere(a, r, origin, dir, s)) hit = true, best = s;
    if (!(a == b) && RayEntersSphere(b, r, origin, dir, s) && s < best) hit = true, best = s;
    const Vector3 ab = b - a, ao = origin - a;
    const float abab = Vector3::Dot(ab, ab), abd = Vector3::Dot(ab, dir), abao = Vector3::Dot(ab, ao);
    // Equal to abab times the squared sine of the angle between ray and segment. It vanishes for a
    // ray along the axis, which the caps alone then decide.
    const float A = abab - abd * abd;
    if (abab > 1e-12f && A > 1e-9f * abab) {
        const float B = abab * Vector3::Dot(dir, ao) - abao * abd;
        const float C = abab * Vector3::Dot(ao, ao) - abao * abao - r * r * abab;
        const float h = B * B - A * C;
        if (h >= 0) {
            // The cylinder's equation is multiplied through by abab. For ends (0,0,0) and (0,2,0),
            // radius 0.5 and a ray from (-3,1,0) along +x, A = 4, B = -12, C = 35, so side = (12 -
            // 2) / 4 = 2.5.
            const float side = (-B - std::sqrt(h)) / A;
            // Position along the segment, scaled so that its end lies at abab. Outside that range
            // the infinite cylinder was hit beyond the capsule's side, and the caps answer
            // instead.
            const float along = abao + side * abd;
            if (side >= 0 && side < best && along > 0 && along < abab) hit = true, best = side;
        }
    }
    if (hit) t = best;
    return hit;
}

}  // namespace

// dir must have unit length. A ray starting inside the shape reports no hit, and t and normal are
// written only on a hit.
bool RayHitsShape(const WorldShape& shape, Vector3 origin, Vector3 dir, float limit, float& t,
                  Vector3& normal) {
    float at = 0;
    if (shape.kind == ColliderShape::Box) {
        // Slabs of the box's own axes; the last one entered names the face.
        float enter = -INFINITY, exit = limit, faceSign = 1;
        int face = -1;
        const float e[3] = {shape.halfExtents.x, shape.halfExtents.y, shape.halfExtents.z};
        const Vector3 rel = origin - shape.center;
        for (int i = 0; i < 3; ++i) {
            const float o = Vector3::Dot(rel, shape.axis[i]), d = Vector3::Dot(dir, shape.axis[i]);
            // A ray parallel to this pair of faces either misses outright or is not limited by
            // them; dividing by d would break down.
            if (std::fabs(d) < 1e-12f) {
                if (std::fabs(o) > e[i]) return false;
                continue;
            }
            // For a box of half size 1 at the origin and a ray from (-4,0.5,0) along +x, the x
            // faces give 3 and 5: t is 3 and the normal points along -x. Since exit began at
            // limit, a box entered beyond it fails the check after the loop.
            float ta = (-e[i] - o) / d, tb = (e[i] - o) / d;
            if (ta > tb) std::swap(ta, tb);
            if (ta > enter) {
                enter = ta;
                face = i;
                faceSign = d > 0 ? -1.0f : 1.0f;  // the face the ray comes in through
            }
            exit = std::min(exit, tb);
        }
        // Entering behind the origin on every axis: it starts inside.
        if (face < 0 || enter < 0 || enter > exit) return false;
        t = enter;
        normal = shape.axis[face] * faceSign;
        return true;
    }
    // A sphere is the capsule with equal ends.
    if (Vector3::SqrDistance(ClosestOnSegment(shape.a, shape.b, origin), origin) <
        shape.radius * shape.radius)
        return false;
    if (!RayEntersCapsule(shape.a, shape.b, shape.radius, origin, dir, at) || at > limit) return false;
    t = at;
    const Vector3 p = origin + dir * at;
    const Vector3 n = p - ClosestOnSegment(shape.a, shape.b, p);
    const float len = n.Magnitude();
    // With a zero radius the hit lies on the segment itself and has no outward direction, so the
    // normal faces back along the ray.
    normal = len > 1e-12f ? n / len : -dir;
    return true;
}

WorldShape WorldShape::Resolve(const ShapeParams& params, const Pose& pose) {
    WorldShape s;
    s.kind = params.kind;
    s.rotation = pose.rotation;
    const Vector3 scale = pose.scale;
    // Scaled in local space before rotating, so MoveTo only has to add the position.
    s.offset = pose.rotation * Vector3::Scale(scale, params.center);
    // Only boxes need all three axes; a capsule rotates its own, a sphere none (most colliders).
    switch (params.kind) {
        case ColliderShape::Sphere: {
            // A sphere must stay a sphere under uneven scale, so the largest absolute axis wins:
            // radius 0.5 with scale (1,-2,1) becomes 1.
            float k = std::max(MaxAbs(scale.x, scale.y), std::fabs(scale.z));
            s.radius = std::max(0.0f, params.radius) * k;
            break;
        }
        case ColliderShape::Box: {
            for (int i = 0; i < 3; ++i) s.axis[i] = pose.rotation * UnitAxis(i);
            s.halfExtents = {std::fabs(params.size.x * scale.x) * 0.5f,
                             std::fabs(params.size.y * scale.y) * 0.5f,
                             std::fabs(params.size.z * scale.z) * 0.5f};
            // For a box, reach is the half size of its world bounds: each world axis sums what the
            // rotated extents contribute. Half extents (2,1,1) turned 45 degrees about y reach (2
            // + 1) * 0.707 = 2.12 along x.
            for (int i = 0; i < 3; ++i) {
                float sum = 0;
                for (int j = 0; j < 3; ++j)
                    sum += std::fabs(Component(s.axis[j], i)) * Component(s.halfExtents, j);
                (i == 0 ? s.reach.x : (i == 1 ? s.reach.y : s.reach.z)) = sum;
            }
            break;
        }
        case ColliderShape::Capsule: {
            int k = std::clamp(params.direction, 0, 2);
            s.direction = k;
            float cross = MaxAbs(Component(scale, (k + 1) % 3), Component(scale, (k + 2) % 3));
            s.radius = std::max(0.0f, params.radius) * cross;
            // The height includes both caps, so the radius comes off each half: height 2 and
            // radius 0.5 leave 0.5. A capsule shorter than its caps gets 0 and acts as a sphere.
            float half = std::max(0.0f, params.height * std::fabs(Component(scale, k)) * 0.5f - s.radius);
            // For a capsule, reach is instead the vector from the centre to end b, and its
            // components may be negative.
            s.reach = pose.rotation * UnitAxis(k) * half;
            break;
        }
    }
    // Must come last, as MoveTo reads the kind, offset, radius and reach set above.
    s.MoveTo(pose.position);
    return s;
}

// Valid only while rotation and scale are those given to Resolve; a change in either needs a new
// Resolve.
void WorldShape::MoveTo(Vector3 position) {
    center = position + offset;
    switch (kind) {
        case ColliderShape::Sphere: {
            Vector3 r{radius, radius, radius};
            boundsMin = center - r;
            boundsMax = center + r;
            a = b = center;
            break;
        }
        case ColliderShape::Box:
            boundsMin = center - reach;
            boundsMax = center + reach;
            break;
        case ColliderShape::Capsule: {
            a = center - reach;
            b = center + reach;
            Vector3 r{radius, radius, radius};
            // The ends are sorted per axis because either one may be the lower, depending on the
            // rotation.
            boundsMin = Vector3{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)} - r;
            boundsMax = Vector3{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)} + r;
            break;
        }
    }
}

// Shapes are solid: a point inside comes back as itself (up to rounding for a box), so its
// distance is zero and containment counts as overlap.
Vector3 WorldShape::ClosestPoint(Vector3 p) const {
    switch (kind) {
        case ColliderShape::Sphere: {
            Vector3 d = p - center;
            float len2 = d.SqrMagnitude();
            // Also catches a point at the exact centre, which would otherwise divide by zero
            // below.
            if (len2 <= radius * radius) return p;
            return center + d * (radius / std::sqrt(len2));
        }
        case ColliderShape::Box: {
            Vector3 d = p - center, q = center;
            float e[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
            // Clamping in the box's own axes: with a half extent of 1, a point 3 along that axis
            // is drawn back to 1, while one at 0.4 keeps its place.
            for (int i = 0; i < 3; ++i) q += axis[i] * std::clamp(Vector3::Dot(d, axis[i]), -e[i], e[i]);
            return q;
        }
        case ColliderShape::Capsule: {
            Vector3 c = ClosestOnSegment(a, b, p);
            Vector3 d = p - c;
            float len2 = d.SqrMagnitude();
            if (len2 <= radius * radius) return p;
            return c + d * (radius / std::sqrt(len2));
        }
    }
    return p;
}

bool SphereOverlaps(const WorldShape& shape, Vector3 center, float radius) {
    switch (shape.kind) {
        case ColliderShape::Sphere: {
            float r = shape.radius + radius;
            return Vector3::SqrDistance(shape.center, center) <= r * r;
        }
        case ColliderShape::Capsule:
            return SphereTouchesCapsule(shape.a, shape.b, shape.radius, center, radius);
        case ColliderShape::Box:
            return Vector3::SqrDistance(shape.ClosestPoint(center), center) <= radius * radius;
    }
    return false;
}

// The bounds test spares distant pairs the costlier exact tests. Spheres are taken out next,
// whichever side they are on, so only capsules and boxes remain below.
bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    if (!BoundsOverlap(a, b)) return false;
    if (a.kind == ColliderShape::Sphere) return SphereOverlaps(b, a.center, a.radius);
    if (b.kind == ColliderShape::Sphere) return SphereOverlaps(a, b.center, b.radius);
    if (a.kind == ColliderShape::Capsule && b.kind == ColliderShape::Capsule) {
        float r = a.radius + b.radius;
        return SegmentSegmentSqr(a.a, a.b, b.a, b.b) <= r * r;
    }
    if (a.kind == ColliderShape::Box && b.kind == ColliderShape::Box) return BoxesOverlap(a, b);
    // Exactly one of the two is a capsule here, and it has to be passed first.
    return a.kind == ColliderShape::Capsule ? CapsuleBoxOverlap(a, b) : CapsuleBoxOverlap(b, a);
}

}  // namespace engine

/*
 * Checks the shape geometry on its own, without a scene or a physics world. Parameters and a pose
 * are resolved into a WorldShape, which is then tested against another shape, moved, or hit with a
 * ray. Expected results are worked out by hand from simple sizes, often just either side of the
 * point where the answer changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/physics/WorldShape.h"
#include "tests/engine/physics/ShapeFixtures.h"

using namespace engine;
using namespace physicstest;

namespace {

struct OverlapCase {
    const char* name;
    ShapeParams a;
    Pose pa;
    ShapeParams b;
    Pose pb;
    bool overlap;
};

}  // namespace

TEST(ShapeOverlap, ExactTestsAgreeWithGeometry) {
    const Quaternion yaw45 = Quaternion::Euler(0, 45, 0);
    const OverlapCase cases[] = {
        {"spheres touching count", Sphere(1), At({0, 0, 0}), Sphere(1), At({2, 0, 0}), true},
        {"spheres apart", Sphere(1), At({0, 0, 0}), Sphere(1), At({2.01f, 0, 0}), false},
        {"sphere scaled by largest axis", Sphere(1), At({0, 0, 0}, {}, {1, -3, 1}), Sphere(1),
         At({3.9f, 0, 0}), true},
        {"sphere near box corner, outside", Sphere(1), At({1.8f, 0, 1.8f}), Box({2, 2, 2}), At({0, 0, 0}),
         false},
        {"sphere near box face, inside", Sphere(1), At({1.9f, 0, 0}), Box({2, 2, 2}), At({0, 0, 0}), true},
        {"sphere beside rotated box corner", Sphere(0.5f), At({1.8f, 0, 0}), Box({2, 2, 2}),
         At({0, 0, 0}, yaw45), true},
        {"sphere above capsule cap", Sphere(0.5f), At({0, 2.4f, 0}), Capsule(0.5f, 4), At({0, 0, 0}), true},
        {"sphere beside capsule", Sphere(0.5f), At({1.1f, 1, 0}), Capsule(0.5f, 4), At({0, 0, 0}), false},
        {"capsules crossed", Capsule(0.5f, 4, 0), At({0, 0, 0.9f}), Capsule(0.5f, 4, 2), At({0, 0, 0}), true},
        {"parallel capsules apart", Capsule(0.5f, 4), At({0, 0, 0}), Capsule(0.5f, 4), At({1.05f, 0, 0}),
         false},
        {"capsule lying across box top", Capsule(0.5f, 6, 0), At({0, 1.45f, 0}), Box({2, 2, 2}),
         At({0, 0, 0}), true},
        {"capsule passing a box edge diagonally", Capsule(0.3f, 6, 0), At({0, 0, 2.5f}, yaw45),
         Box({2, 2, 2}), At({0, 0, 0}), false},
        {"thicker capsule grazing that edge", Capsule(0.4f, 6, 0), At({0, 0, 2.5f}, yaw45), Box({2, 2, 2}),
         At({0, 0, 0}), true},
        {"rotated boxes apart", Box({2, 2, 2}), At({0, 0, 0}, Quaternion::Euler(45, 0, 0)), Box({2, 2, 2}),
         At({0, 2.3f, 2.3f}, Quaternion::Euler(0, 45, 0)), false},
        {"crossed box edges apart (edge-edge axis)", Box({2, 2, 2}),
         At({0, 0, 0}, Quaternion::Euler(0, 0, 45)), Box({2, 2, 2}),
         At({0, 2.878f, 0}, Quaternion::Euler(45, 0, 0)), false},
        {"crossed box edges touching", Box({2, 2, 2}), At({0, 0, 0}, Quaternion::Euler(0, 0, 45)),
         Box({2, 2, 2}), At({0, 2.8f, 0}, Quaternion::Euler(45, 0, 0)), true},
        {"rotated boxes overlapping", Box({2, 2, 2}), At({0, 0, 0}, yaw45), Box({2, 2, 2}), At({2.3f, 0, 0}),
         true},
        {"box scaled per axis", Box({1, 1, 1}), At({0, 0, 0}, {}, {8, 1, 1}), Sphere(0.5f), At({4.4f, 0, 0}),
         true},
    };
    for (const auto& c : cases) {
        WorldShape a = WorldShape::Resolve(c.a, c.pa), b = WorldShape::Resolve(c.b, c.pb);
        EXPECT_EQ(ShapesOverlap(a, b), c.overlap) << c.name;
        // The answer must not depend on which shape comes first, also when the two are of
        // different kinds.
        EXPECT_EQ(ShapesOverlap(b, a), c.overlap) << c.name << " (swapped)";
    }
}

TEST(ShapeOverlap, ResolveScalesAndPlacesShapes) {
    // Centre offsets scale and rotate with the node; capsule radius takes the larger cross axis.
    ShapeParams offset = Sphere(2);
    offset.center = {1, 0, 0};
    // The offset (1, 0, 0) doubles to (2, 0, 0), the turn of 90 degrees about y takes it to (0, 0,
    // -2), and the position makes it (5, 0, -2). The radius doubles to 4.
    WorldShape s = WorldShape::Resolve(offset, At({5, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2}));
    EXPECT_NEAR(s.center.x, 5, 1e-5f);
    EXPECT_NEAR(s.center.z, -2, 1e-5f);
    EXPECT_FLOAT_EQ(s.radius, 4);
    // This capsule stands along y, so the radius takes the larger of the x and z scales, 0.5 * 3 =
    // 1.5, and the height takes the y scale, 4 * 2 = 8. Taking off both caps leaves 5 between a
    // and b.
    WorldShape c = WorldShape::Resolve(Capsule(0.5f, 4), At({0, 0, 0}, {}, {1, 2, 3}));
    EXPECT_FLOAT_EQ(c.radius, 1.5f);
    EXPECT_NEAR(Vector3::Distance(c.a, c.b), 4 * 2 - 2 * 1.5f, 1e-5f);
    // Height 1 less the diameter of 2 would be negative, so the segment has to stop at zero
    // length.
    WorldShape flat = WorldShape::Resolve(Capsule(1, 1), At({0, 0, 0}));
    EXPECT_EQ(flat.a, flat.b) << "a capsule shorter than its diameter is a sphere";
}

// Entry points worked out by hand: the distance along the ray and the normal there.
// Moving a resolved shape must give the very floats resolving it at the new position gives: the
// grid and the trigger pairs rely on moved and freshly resolved shapes being the same.
TEST(ShapeOverlap, MovingAResolvedShapeEqualsResolvingItThere) {
    // The uneven turn, scale and centre offsets make sure that rounding takes place, since round
    // numbers could agree by luck.
    ShapeParams offset = Capsule(0.4f, 2.2f, 0);
    offset.center = {0.3f, 1, -0.7f};
    ShapeParams box = Box({4, 2, 1});
    box.center = {0, 1, 0.25f};
    const Quaternion turn = Quaternion::Euler(10, 37, -5);
    const Vector3 scale{1.5f, 0.8f, 1.1f};
    for (const ShapeParams& shape : {Sphere(0.7f), offset, box}) {
        WorldShape moved = WorldShape::Resolve(shape, At({1.1f, 0, 2.3f}, turn, scale));
        // One shape is moved on from place to place, so an error made by one move would carry into
        // the next. Near 3e5 neighbouring floats are about 0.03 apart, which exposes a move that
        // adds a difference to old coordinates.
        for (Vector3 p : {Vector3{17.3f, 0.25f, -4.1f}, Vector3{-0.1f, 0, 1e-3f}, Vector3{3e5f, 1, -7e4f}}) {
            moved.MoveTo(p);
            const WorldShape fresh = WorldShape::Resolve(shape, At(p, turn, scale));
            // The bounds are compared as well as the centre and end points, because a move has to
            // shift them all together.
            for (auto [a, b] : {std::pair{moved.center, fresh.center},
                                {moved.a, fresh.a},
                                {moved.b, fresh.b},
                                {moved.boundsMin, fresh.boundsMin},
                                {moved.boundsMax, fresh.boundsMax}})
                EXPECT_TRUE(a == b) << int(shape.kind) << " at " << p.x;
        }
    }
}

TEST(ShapeOverlap, RaysEnterShapesWhereGeometrySays) {
    // Directions have unit length, so t is a plain distance along the ray.
    const Vector3 down{0, -1, 0}, east{1, 0, 0};
    const float diag = std::sqrt(0.5f);
    // For a miss, t and normal are only fillers and are not compared.
    struct RayCase {
        const char* name;
        ShapeParams shape;
        Pose pose;
        Vector3 origin, dir;
        float limit;
        bool hit;
        float t;
        Vector3 normal;
    };
    // The off-centre sphere is met at height sqrt(1 - 0.36) = 0.8, which is 4.2 below the start.
    // On the capsule the cap's centre is at y = 1.5 and x = 0.3 adds 0.4, so the ray enters at 1.9
    // after 3.1. The yawed box turns a face towards the ray, 1 from its centre, hence sqrt(50) -
    // 1. A ray that starts inside a shape counts as a miss, and a box without height can still be
    // hit.
    const RayCase cases[] = {
        {"sphere, off centre",
         Sphere(1),
         At({0, 0, 0}),
         {0.6f, 5, 0},
         down,
         100,
         true,
         4.2f,
         {0.6f, 0.8f, 0}},
        {"sphere missed", Sphere(1), At({0, 0, 0}), {1.01f, 5, 0}, down, 100, false, 0, {}},
        {"sphere behind the origin", Sphere(1), At({0, 0, 0}), {0, -5, 0}, down, 100, false, 0, {}},
        {"sphere beyond the limit", Sphere(1), At({0, 0, 0}), {0, 5, 0}, down, 3.9f, false, 0, {}},
        {"inside a sphere", Sphere(1), At({0, 0, 0}), {0, 0.5f, 0}, down, 100, false, 0, {}},
        {"capsule side", Capsule(0.5f, 4), At({0, 0, 0}), {-5, 1, 0}, east, 100, true, 4.5f, {-1, 0, 0}},
        {"capsule cap from above",
         Capsule(0.5f, 4),
         At({0, 0, 0}),
         {0.3f, 5, 0},
         down,
         100,
         true,
         3.1f,
         {0.6f, 0.8f, 0}},
        {"along a lying capsule's axis",
         Capsule(0.5f, 4, 0),
         At({0, 0, 0}),
         {-9, 0, 0},
         east,
         100,
         true,
         7,
         {-1, 0, 0}},
        {"inside a capsule", Capsule(0.5f, 4), At({0, 0, 0}), {0, 1.4f, 0.2f}, east, 100, false, 0, {}},
        {"box top", Box({2, 2, 2}), At({0, 0, 0}), {0.5f, 5, 0.5f}, down, 100, true, 4, {0, 1, 0}},
        {"yawed box's face",
         Box({2, 2, 2}),
         At({0, 0, 0}, Quaternion::Euler(0, 45, 0)),
         {-5, 0, -5},
         Vector3{1, 0, 1}.Normalized(),
         100,
         true,
         std::sqrt(50.0f) - 1,
         {-diag, 0, -diag}},
        {"box passed beside", Box({2, 2, 2}), At({0, 0, 0}), {1.01f, 5, 0}, down, 100, false, 0, {}},
        {"inside a box", Box({2, 2, 2}), At({0, 0, 0}), {0.5f, 0.5f, 0}, down, 100, false, 0, {}},
        {"flat box (the ground)",
         Box({100, 0, 100}),
         At({0, 0, 0}),
         {3, 7, 4},
         down,
         100,
         true,
         7,
         {0, 1, 0}},
    };
    for (const auto& c : cases) {
        const WorldShape s = WorldShape::Resolve(c.shape, c.pose);
        float t = -1;
        Vector3 n;
        // Stops the whole test on a wrong answer, since t and n would mean nothing in the checks
        // below.
        ASSERT_EQ(RayHitsShape(s, c.origin, c.dir, c.limit, t, n), c.hit) << c.name;
        if (!c.hit) continue;
        EXPECT_NEAR(t, c.t, 1e-4f) << c.name;
        // The length of the difference covers all three components with one tolerance, and also
        // catches a normal that points the wrong way.
        EXPECT_NEAR(Vector3::Distance(n, c.normal), 0, 1e-4f) << c.name;
    }
}

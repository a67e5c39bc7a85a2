/*
 * Checks the CollisionWorld against plain loops over its colliders and against small hand-made
 * scenes. Colliders are created and moved, Step works out which bodies are inside which triggers,
 * and changes come out as Enter and Exit events through NextEvent. Disabling or destroying a
 * collider instead reports its leaves at once in ImmediateEvents, which the tests clear
 * themselves. Overlap and ray queries are also made between steps, where they must already see
 * moves, layer changes and disabled colliders. Random scenes use fixed seeds, so a failure comes
 * back on the next run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/CollisionWorld.h"
#include "tests/engine/physics/ShapeFixtures.h"

using namespace engine;
using namespace physicstest;

namespace {

// Reads until NextEvent reports nothing left. Reading matters: an enter counts as delivered only
// once read, which decides whether a later disable owes a leave.
std::vector<TriggerEvent> Drain(CollisionWorld& w) {
    std::vector<TriggerEvent> out;
    TriggerEvent e;
    while (w.NextEvent(e)) out.push_back(e);
    return out;
}

using PairSet = std::set<std::pair<std::uint32_t, std::uint32_t>>;

// Trigger/other index pairs that overlap by the all-pairs test (colliders never destroyed).
PairSet AllPairsInside(const CollisionWorld& w) {
    PairSet expected;
    // Handles are rebuilt from the index alone, counting from 1 with a second field of 0. That
    // works only while no collider of the world has been destroyed, so tests that destroy some
    // cannot use this helper.
    for (std::uint32_t i = 1; i < w.ColliderCount() + 1; ++i) {
        ColliderHandle t{i, 0};
        if (!w.IsTrigger(t)) continue;
        // Runs over the full range and not just j > i, because a pair is ordered: trigger first,
        // other second. Two triggers never form a pair.
        for (std::uint32_t j = 1; j < w.ColliderCount() + 1; ++j) {
            ColliderHandle o{j, 0};
            if (i == j || w.IsTrigger(o) || !w.LayersCollide(w.Layer(t), w.Layer(o))) continue;
            if (ShapesOverlap(w.Shape(t), w.Shape(o))) expected.insert({i, j});
        }
    }
    return expected;
}

// Applies one step's events to the set of pairs inside, failing on a double enter or a stray leave.
void Apply(CollisionWorld& w, PairSet& inside) {
    // Events are changes, not states, so the caller has to pass the same set in after each step.
    // Erasing a missing pair returns 0, which exposes an exit nobody entered for.
    TriggerEvent e;
    while (w.NextEvent(e)) {
        auto key = std::make_pair(e.trigger.index, e.other.index);
        if (e.kind == TriggerEventKind::Enter)
            EXPECT_TRUE(inside.insert(key).second) << "enter twice";
        else
            EXPECT_EQ(inside.erase(key), 1u) << "exit without enter";
    }
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

// The grid must find exactly the pairs an all-pairs test finds, step after step, with shapes of
// every kind crossing cell borders, a collider wider than the grid's per-entry limit and layers
// filtered out.
TEST(CollisionWorld, TriggerPairsMatchBruteForceWhileMoving) {
    CollisionWorld w;
    // Set before anything is created. Pairs between layers 0 and 3 are then left out by the world
    // and by AllPairsInside alike.
    w.SetLayersCollide(0, 3, false);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-40, 40);
    struct Item {
        ColliderHandle h;
        ShapeParams shape;
        bool trigger;
        int layer;
        Vector3 p, v;
    };
    std::vector<Item> items;
    for (int i = 0; i < 160; ++i) {
        // Spheres have radius 1 to 5 and capsules a second size of 2 to 5. Since triggers are
        // every fourth item and shapes change every third, triggers come in all three shapes.
        ShapeParams s =
            i % 3 == 0 ? Sphere(1 + i % 5) : (i % 3 == 1 ? Capsule(0.5f, 2 + i % 4) : Box({1, 2, 3}));
        bool trigger = i % 4 == 0;
        int layer = i % 7 == 0 ? 3 : 0;
        // Heights stay within 2 of zero, which keeps the field flat and the overlaps frequent.
        // Braced lists are evaluated left to right, so each random draw goes to a fixed component.
        Vector3 p{pos(rng), pos(rng) * 0.05f, pos(rng)};
        Vector3 v{pos(rng) * 0.02f, 0, pos(rng) * 0.02f};
        items.push_back({w.Create(s, At(p, Quaternion::Euler(0, float(i * 17), 0)), layer, trigger, nullptr),
                         s, trigger, layer, p, v});
    }
    w.Create(Box({200, 1, 200}), At({0, -0.5f, 0}), 0, false, nullptr);  // the ground, in every query
    // Lives across the steps: each step's events are added to it, so one missed or doubled event
    // would show here or in a later comparison.
    PairSet inside;
    for (int step = 0; step < 60; ++step) {
        for (Item& it : items) {
            // Velocity is per step, up to 0.8 on each axis, so over 60 steps an item can drift 48
            // units.
            it.p += it.v;
            w.SetPose(it.h, At(it.p, Quaternion::Euler(0, float(step * 3), 0)));
        }
        w.Step();
        Apply(w, inside);
        // ASSERT stops at the first step that differs; later steps would only repeat the same
        // error.
        ASSERT_EQ(inside, AllPairsInside(w)) << "step " << step;
    }
}

// Bodies walking across cell and column borders are moved within the grid, not rebuilt into it;
// pairs, overlaps and rays must still match testing every shape, step after step.
TEST(CollisionWorld, SlowWalkersDriftingAcrossCellsMatchBruteForce) {
    CollisionWorld w;
    std::mt19937 rng(21);
    std::uniform_real_distribution<float> pos(-30, 30), speed(-0.3f, 0.3f);
    struct Walker {
        ColliderHandle h;
        Vector3 p, v;
    };
    std::vector<Walker> walkers;
    std::vector<ColliderHandle> bodies;
    for (int i = 0; i < 240; ++i) {
        const bool trigger = i % 6 == 0;
        // Each sixth walker is a large trigger; the rest alternate between small spheres and
        // capsules. Only these bodies go into `bodies`, which the overlap count and the rays below
        // use.
        const ShapeParams s = trigger ? Sphere(4) : (i % 2 ? Sphere(0.4f) : Capsule(0.5f, 2));
        const Vector3 p{pos(rng), 0, pos(rng)};
        walkers.push_back({w.Create(s, At(p), 0, trigger, nullptr), p, {speed(rng), 0, speed(rng)}});
        if (!trigger) bodies.push_back(walkers.back().h);
    }
    const ColliderHandle ground = w.Create(Box({80, 1, 80}), At({0, -0.5f, 0}), 0, false, nullptr);
    PairSet inside;
    // Room for 256 handles, more than the 200 bodies and the ground together, so no overlap here
    // is cut short.
    ColliderHandle buffer[256];
    for (int step = 0; step < 80; ++step) {
        for (Walker& k : walkers) {
            k.p += k.v;
            w.SetPose(k.h, At(k.p));
        }
        w.Step();
        Apply(w, inside);
        ASSERT_EQ(inside, AllPairsInside(w)) << "step " << step;
        const Vector3 c{pos(rng), 0.5f, pos(rng)};
        // The ground is not in `bodies` and is counted by itself. The query center is 0.5 above
        // its top, but may lie near its edge, so even the ground is tested instead of assumed.
        std::uint32_t expected = SphereOverlaps(w.Shape(ground), c, 5) ? 1 : 0;
        for (ColliderHandle h : bodies) expected += SphereOverlaps(w.Shape(h), c, 5) ? 1 : 0;
        ASSERT_EQ(w.OverlapSphere(c, 5, kAllLayers, QueryTriggers::Ignore, buffer, 256).found, expected)
            << "step " << step;
        // Straight down onto a body, which has moved since the grid was built.
        const Vector3 top = w.Shape(bodies[std::size_t(step) % bodies.size()]).center + Vector3{0, 10, 0};
        RaycastHit hit;
        ASSERT_TRUE(w.Raycast(top, {0, -1, 0}, 20, kAllLayers, QueryTriggers::Ignore, hit))
            << "step " << step;
        // Starting 10 above the body's center, the ray must meet that body first. This relies on
        // no other body reaching higher over the same point, which a different seed or denser
        // field could break.
        EXPECT_TRUE(hit.collider == bodies[std::size_t(step) % bodies.size()]) << "step " << step;
    }
}

// Colliders scattered over billions of units make the grid merge its cells; a pair far out, one
// on a huge coordinate and a cluster at the origin must all still be found exactly.
TEST(CollisionWorld, FarFlungCollidersStillMatchBruteForce) {
    CollisionWorld w;
    const Vector3 spots[] = {
        {0, 0, 0}, {3e6f, 0, -2e6f}, {-4e8f, 0, 7e8f}, {1e20f, 0, 1e20f}, {-1e30f, 0, 0}};
    std::vector<ColliderHandle> bodies;
    for (const Vector3& s : spots) {
        w.Create(Sphere(4), At(s), 0, true, nullptr);
        for (int k = 0; k < 6; ++k) {
            // The offsets lay out two rows of three. They survive only near the origin: around 4e8
            // neighbouring floats are 32 apart, so adding 2.5 changes nothing and the six bodies
            // share one spot.
            Vector3 p = s + Vector3{float(k % 3) * 2.5f - 2.5f, 0, float(k / 3) * 5.5f - 2.75f};
            bodies.push_back(w.Create(k % 2 ? Sphere(0.5f) : Capsule(0.5f, 2), At(p), 0, false, nullptr));
        }
    }
    w.Step();
    PairSet inside;
    Apply(w, inside);
    EXPECT_EQ(inside, AllPairsInside(w));
    // Guards against both sides agreeing on too little. At the origin alone all six bodies are
    // inside: the corner ones are about 3.7 away, and the radii of 4 and 0.5 reach 4.5.
    EXPECT_GE(inside.size(), 6u);
    ColliderHandle buffer[64];
    for (const Vector3& s : spots) {
        std::uint32_t expected = 0;
        // With radius 3 the origin's cluster gives 2: the middle bodies begin 2.25 away, while the
        // corner ones begin at about 3.2.
        for (ColliderHandle h : bodies) expected += SphereOverlaps(w.Shape(h), s, 3) ? 1 : 0;
        EXPECT_EQ(w.OverlapSphere(s, 3, kAllLayers, QueryTriggers::Ignore, buffer, 64).found, expected);
    }
}

TEST(CollisionWorld, EventsAreOrderedLeavesFirstThenByCreation) {
    CollisionWorld w;
    ColliderHandle t1 = w.Create(Sphere(2), At({0, 0, 0}), 0, true, nullptr);
    ColliderHandle t2 = w.Create(Sphere(2), At({10, 0, 0}), 0, true, nullptr);
    ColliderHandle a = w.Create(Sphere(0.5f), At({0, 0, 0}), 0, false, nullptr);
    ColliderHandle b = w.Create(Sphere(0.5f), At({10, 0, 0}), 0, false, nullptr);
    w.Step();
    auto first = Drain(w);
    ASSERT_EQ(first.size(), 2u);
    // Both enters belong to one step, so their order comes from the creation of the triggers and
    // not from position.
    EXPECT_TRUE(first[0].trigger == t1 && first[0].other == a);
    EXPECT_TRUE(first[1].trigger == t2 && first[1].other == b);
    // a moves from t1 to t2: the leave comes first, then the enter.
    w.SetPose(a, At({10, 0, 0}));
    w.Step();
    auto second = Drain(w);
    ASSERT_EQ(second.size(), 2u);
    // A handler that tracks where a body is can rely on this order: it hears of the old trigger's
    // leave before the new one's enter, though both happened in the same step.
    EXPECT_TRUE(second[0].kind == TriggerEventKind::Exit && second[0].trigger == t1 && second[0].other == a);
    EXPECT_TRUE(second[1].kind == TriggerEventKind::Enter && second[1].trigger == t2 && second[1].other == a);
    w.Step();
    EXPECT_TRUE(Drain(w).empty()) << "staying inside reports nothing";
}

// The grid keeps each collider's layer in its cells: a layer change alone, with nothing moving,
// must still reach triggers and overlaps.
TEST(CollisionWorld, LayerChangeWithoutMovingReachesTriggersAndOverlaps) {
    CollisionWorld w;
    // The trigger stays on layer 1, so moving the body to layer 2 is enough to end the pair.
    w.SetLayersCollide(1, 2, false);
    ColliderHandle t = w.Create(Sphere(3), At({0, 0, 0}), 1, true, nullptr);
    ColliderHandle a = w.Create(Capsule(0.5f, 2), At({1, 0, 0}), 1, false, nullptr);
    w.Step();
    ASSERT_EQ(Drain(w).size(), 1u);
    ColliderHandle buffer[4];
    EXPECT_EQ(w.OverlapSphere({0, 0, 0}, 2, LayerBit(1), QueryTriggers::Ignore, buffer, 4).found, 1u);
    w.SetLayer(a, 2);
    // Overlaps see the new layer right after SetLayer, while the trigger's Exit below arrives only
    // with the next Step.
    EXPECT_EQ(w.OverlapSphere({0, 0, 0}, 2, LayerBit(1), QueryTriggers::Ignore, buffer, 4).found, 0u);
    EXPECT_EQ(w.OverlapSphere({0, 0, 0}, 2, LayerBit(2), QueryTriggers::Ignore, buffer, 4).found, 1u);
    w.Step();
    auto left = Drain(w);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0].kind == TriggerEventKind::Exit && left[0].trigger == t && left[0].other == a);
    w.SetLayer(a, 1);
    w.Step();
    auto back = Drain(w);
    ASSERT_EQ(back.size(), 1u);
    // Going back to layer 1 makes a fresh Enter, again without the collider having moved.
    EXPECT_TRUE(back[0].kind == TriggerEventKind::Enter && back[0].other == a);
}

TEST(CollisionWorld, DisablingInsideEndsOverlapAtOnceAndAPendingEnterSilently) {
    CollisionWorld w;
    ColliderHandle t = w.Create(Sphere(2), At({0, 0, 0}), 0, true, nullptr);
    ColliderHandle a = w.Create(Sphere(0.5f), At({0, 0, 0}), 0, false, nullptr);
    ColliderHandle b = w.Create(Sphere(0.5f), At({1, 0, 0}), 0, false, nullptr);
    w.Step();
    TriggerEvent e;
    ASSERT_TRUE(w.NextEvent(e));
    EXPECT_TRUE(e.other == a);
    // While a's enter is being handled, b is disabled before its enter was read: it ends silently.
    w.SetEnabled(b, false);
    // No leave is owed for b, because its enter was never read. Reporting one would give the
    // listener an exit without an enter.
    EXPECT_TRUE(w.ImmediateEvents().empty());
    EXPECT_FALSE(w.NextEvent(e)) << "b's enter no longer holds";
    w.SetEnabled(a, false);
    // a's enter was read, so its leave is due, and it comes inside SetEnabled instead of waiting
    // for a step.
    ASSERT_EQ(w.ImmediateEvents().size(), 1u);
    EXPECT_TRUE(w.ImmediateEvents()[0].kind == TriggerEventKind::Exit && w.ImmediateEvents()[0].other == a);
    // The list is emptied by the caller. Left as it is, the old leave would be counted again in
    // the size check after the trigger is destroyed.
    w.ImmediateEvents().clear();
    w.Step();
    EXPECT_TRUE(Drain(w).empty()) << "no second leave at the next step";
    w.SetEnabled(a, true);
    w.SetEnabled(b, true);
    w.Step();
    EXPECT_EQ(Drain(w).size(), 2u) << "re-enabled colliders enter again";
    // Destroying the trigger leaves both.
    w.Destroy(t);
    // The Drain above read both new enters, so the destroyed trigger owes a leave for each body.
    EXPECT_EQ(w.ImmediateEvents().size(), 2u);
    EXPECT_FALSE(w.IsValid(t));
}

// Early leaves in one frame from several triggers at once, mixed with a trigger going away: each
// leave once, from the triggers still holding the collider, in their creation order.
TEST(CollisionWorld, EarlyLeavesFromManyTriggersComeOnceInCreationOrder) {
    CollisionWorld w;
    ColliderHandle t[3], b[4];
    for (int i = 0; i < 3; ++i) t[i] = w.Create(Sphere(5), At({float(i), 0, 0}), 0, true, nullptr);
    for (int i = 0; i < 4; ++i) b[i] = w.Create(Sphere(0.5f), At({1, 0, float(i) * 0.5f}), 0, false, nullptr);
    w.Step();
    // Three triggers of radius 5 at x 0, 1 and 2 each hold all four bodies, which makes 12 enters.
    // They must be read here, or the disables below would end silently.
    ASSERT_EQ(Drain(w).size(), 12u);
    // Collects the triggers that reported a leave of `other`, in list order, then clears the list
    // so that the next call sees only newer leaves.
    auto leaves = [&](ColliderHandle other) {
        std::vector<ColliderHandle> from;
        for (const TriggerEvent& e : w.ImmediateEvents()) {
            EXPECT_TRUE(e.kind == TriggerEventKind::Exit);
            if (e.other == other) from.push_back(e.trigger);
        }
        w.ImmediateEvents().clear();
        return from;
    };
    w.SetEnabled(b[3], false);
    EXPECT_EQ(leaves(b[3]), (std::vector<ColliderHandle>{t[0], t[1], t[2]}));
    w.Destroy(t[1]);
    // The middle trigger held b[0], b[1] and b[2] at this point.
    EXPECT_EQ(w.ImmediateEvents().size(), 3u) << "the trigger's own leaves, b[3] already out";
    w.ImmediateEvents().clear();
    w.SetEnabled(b[2], false);
    // t[1] is gone, so it must not show up again among the triggers that let b[2] go.
    EXPECT_EQ(leaves(b[2]), (std::vector<ColliderHandle>{t[0], t[2]}));
    w.Destroy(b[0]);
    EXPECT_EQ(leaves(b[0]), (std::vector<ColliderHandle>{t[0], t[2]}));
    w.SetEnabled(b[2], false);
    EXPECT_TRUE(w.ImmediateEvents().empty()) << "already out";
    w.Step();
    EXPECT_TRUE(Drain(w).empty()) << "no second leave at the next step";
    w.SetEnabled(b[2], true);
    w.Step();
    // b[2] is inside t[0] and t[2], the two triggers left; the bodies that never left report
    // nothing.
    EXPECT_EQ(Drain(w).size(), 2u) << "back inside both triggers";
    w.SetEnabled(b[1], false);
    EXPECT_EQ(leaves(b[1]), (std::vector<ColliderHandle>{t[0], t[2]}));
}

TEST(CollisionWorld, OverlapWritesWithinTheBufferAndKeepsTheEarliest) {
    CollisionWorld w;
    std::vector<ColliderHandle> made;
    for (int i = 0; i < 12; ++i) {
        // 0.5236 radians are 30 degrees, so the twelve spheres make a full ring. Their near sides
        // are 5 from the center, well within the query radius of 6.
        float a = float(i) * 0.5236f;
        made.push_back(
            w.Create(Sphere(0.5f), At({5.5f * std::cos(a), 0, 5.5f * std::sin(a)}), 1, false, nullptr));
    }
    // Its near side is at 6.6 - 0.5 = 6.1, so a radius of 6 misses it and one of 6.1 just touches
    // it.
    w.Create(Sphere(0.5f), At({6.6f, 0, 0}), 1, false, nullptr);  // just out of reach
    w.Create(Sphere(0.5f), At({0, 0, 0}), 2, false, nullptr);     // other layer
    w.Create(Sphere(9), At({0, 0, 0}), 1, true, nullptr);         // a trigger
    ColliderHandle buffer[11];
    // The buffer holds 11 but the query is told 10, so the last slot shows a write past the given
    // capacity.
    const ColliderHandle sentinel{999, 999};
    buffer[10] = sentinel;
    OverlapResult r = w.OverlapSphere({0, 0, 0}, 6, LayerBit(1), QueryTriggers::Ignore, buffer, 10);
    // `count` is what was written, `found` is how many matched. A caller can tell from the two how
    // large a buffer it needs.
    EXPECT_EQ(r.count, 10u);
    EXPECT_EQ(r.found, 12u);
    EXPECT_TRUE(r.Truncated());
    EXPECT_TRUE(buffer[10] == sentinel) << "wrote past the capacity";
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(buffer[i] == made[std::size_t(i)]) << i;

    // The edge of the radius counts; triggers only when asked.
    EXPECT_EQ(w.OverlapSphere({0, 0, 0}, 6.1f, LayerBit(1), QueryTriggers::Ignore, buffer, 10).found, 13u);
    // The 13 bodies on layer 1 plus the large trigger around them.
    EXPECT_EQ(w.OverlapSphere({0, 0, 0}, 6.1f, LayerBit(1), QueryTriggers::Collide, buffer, 10).found, 14u);
    // All layers at radius 6: the ring of twelve and the sphere on layer 2 in the middle. The
    // trigger is ignored and the outer sphere is out of reach again.
    EXPECT_EQ(w.OverlapSphere({0, 0, 0}, 6, kAllLayers, QueryTriggers::Ignore, buffer, 10).found, 13u);
}

// The triggers' grid is built only for overlaps that ask for triggers, so it must catch up with
// every step, move, disable and layer change made while nobody asked.
TEST(CollisionWorld, OverlapsAskingForTriggersSeeThemAsTheyAreNow) {
    CollisionWorld w;
    ColliderHandle t = w.Create(Sphere(1), At({0, 0, 0}), 1, true, nullptr);
    ColliderHandle buffer[4];
    // Each call asks for triggers, so each must first take in whatever changed since the call
    // before. Two colliders are never in play here; the answer is 0 or 1.
    auto found = [&](Vector3 c, LayerMask mask = kAllLayers) {
        return w.OverlapSphere(c, 0.5f, mask, QueryTriggers::Collide, buffer, 4).found;
    };
    EXPECT_EQ(found({0, 0, 0}), 1u);
    w.SetPose(t, At({20, 0, 0}));
    w.Step();
    EXPECT_EQ(found({0, 0, 0}), 0u);
    EXPECT_EQ(found({20, 0, 0}), 1u);
    w.SetLayer(t, 2);
    // Neither the layer change nor the disabling below is followed by a Step, yet the next query
    // has to know of it.
    EXPECT_EQ(found({20, 0, 0}, LayerBit(1)), 0u);
    w.SetEnabled(t, false);
    EXPECT_EQ(found({20, 0, 0}), 0u);
    w.SetEnabled(t, true);
    w.SetTrigger(t, false);
    // No longer a trigger, the collider must have moved over to the ordinary bodies, where a query
    // that ignores triggers finds it.
    EXPECT_EQ(w.OverlapSphere({20, 0, 0}, 0.5f, kAllLayers, QueryTriggers::Ignore, buffer, 4).found, 1u);
}

// The very colliders an all-shapes test finds, earliest created first, whatever the radius, the
// layer mask or the buffer size, with small boxes, tilted capsules and spheres mixed, some of them
// moved in place since the grid was built.
TEST(CollisionWorld, OverlapsMatchBruteForceForSmallAndHugeRadii) {
    CollisionWorld w;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> pos(-50, 50), nudge(-0.2f, 0.2f);
    std::vector<ColliderHandle> all;
    for (int i = 0; i < 300; ++i) {
        const ShapeParams s =
            i % 3 == 0 ? Sphere(0.5f) : (i % 3 == 1 ? Capsule(0.4f, 1.8f) : Box({0.6f, 1, 0.5f}));
        all.push_back(w.Create(s,
                               At({pos(rng), 0, pos(rng)}, Quaternion::Euler(float(i * 7), float(i * 13), 0)),
                               i % 4, false, nullptr));
    }
    std::vector<ColliderHandle> buffer(400);
    // From a mere point to a sphere that takes in the whole field, whose corners are about 71 from
    // the middle.
    for (float radius : {0.0f, 2.0f, 6.0f, 30.0f, 500.0f}) {
        for (int q = 0; q < 20; ++q) {
            // The start index follows q, so successive queries move different sevenths of the
            // colliders. Step is never called in this test; the overlap has to see poses as soon
            // as they are set.
            for (std::size_t k = std::size_t(q); k < all.size(); k += 7) {  // drift within their cells
                const Vector3 c = w.Shape(all[k]).center;
                w.SetPose(all[k], At({c.x + nudge(rng), 0, c.z + nudge(rng)},
                                     Quaternion::Euler(float(k * 7), float(k * 13), 0)));
            }
            const Vector3 c{pos(rng), nudge(rng), pos(rng)};
            const LayerMask mask = q % 2 ? kAllLayers : (LayerBit(1) | LayerBit(2));
            // Because `all` is filled in creation order, the expected list has the order the query
            // promises, and the two can be compared item by item.
            std::vector<ColliderHandle> expected;  // `all` is in creation order
            for (ColliderHandle h : all)
                if ((mask & LayerBit(w.Layer(h))) && SphereOverlaps(w.Shape(h), c, radius))
                    expected.push_back(h);
            // Each third query gets room for only 5. `found` must still be the full number, while
            // the 5 written must be the first ones of the expected list.
            const std::size_t capacity = q % 3 == 0 ? 5 : buffer.size();
            OverlapResult r =
                w.OverlapSphere(c, radius, mask, QueryTriggers::Ignore, buffer.data(), capacity);
            ASSERT_EQ(r.found, expected.size()) << "radius " << radius;
            ASSERT_EQ(r.count, std::min(expected.size(), capacity));
            for (std::size_t k = 0; k < r.count; ++k)
                ASSERT_TRUE(buffer[k] == expected[k]) << "radius " << radius << ", hit " << k;
        }
    }
}

TEST(CollisionWorld, RayTakesTheClosestHitOnTheMaskedLayers) {
    CollisionWorld w;
    ColliderHandle ground = w.Create(Box({100, 1, 100}), At({0, -0.5f, 0}), 8, false, nullptr);
    ColliderHandle unit = w.Create(Capsule(0.5f, 2), At({0, 1, 0}), 9, false, nullptr);
    ColliderHandle detector = w.Create(Sphere(6), At({0, 1, 0}), 9, true, nullptr);
    RaycastHit hit;
    // The ray runs 0.1 beside the axis, so it meets the curved cap slightly below its highest
    // point and the expected height tests the curve.
    const Vector3 from{0.1f, 20, 0}, down{0, -1, 0};
    ASSERT_TRUE(w.Raycast(from, down, kInf, kAllLayers, QueryTriggers::Ignore, hit));
    EXPECT_TRUE(hit.collider == unit);
    // The capsule is 2 high around y 1, which puts the upper cap's center at 1.5. The root is
    // about 0.49, so the hit lies near y 1.99.
    EXPECT_NEAR(hit.point.y, 1.5f + std::sqrt(0.5f * 0.5f - 0.1f * 0.1f), 1e-4f) << "the cap, off its top";
    ASSERT_TRUE(w.Raycast(from, down, kInf, kAllLayers, QueryTriggers::Collide, hit));
    EXPECT_TRUE(hit.collider == detector);
    // Now the trigger counts and lies nearer: its center is 19 below the start and its surface
    // about 6 above that, so the distance is close to 13.
    EXPECT_NEAR(hit.distance, 20 - 1 - std::sqrt(36 - 0.01f), 1e-3f);
    // The direction is five times too long. The distance below must still come out as 20, in world
    // units and not in multiples of the direction.
    ASSERT_TRUE(w.Raycast(from, down * 5, 2147483648.0f, LayerBit(8), QueryTriggers::Collide, hit));
    EXPECT_TRUE(hit.collider == ground);
    EXPECT_NEAR(hit.point.y, 0, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-5f);
    EXPECT_NEAR(hit.distance, 20, 1e-3f);
    // The ground's top is 20 away, half a unit past the limit.
    EXPECT_FALSE(w.Raycast(from, down, 19.5f, LayerBit(8), QueryTriggers::Ignore, hit))
        << "beyond maxDistance";
    EXPECT_FALSE(w.Raycast(from, down, kInf, LayerBit(3), QueryTriggers::Ignore, hit));
    w.SetEnabled(unit, false);
    ASSERT_TRUE(w.Raycast(from, down, kInf, kAllLayers, QueryTriggers::Ignore, hit));
    EXPECT_TRUE(hit.collider == ground) << "a disabled collider is not hit";
    w.SetPose(ground, At({0, -0.5f, 0}, Quaternion::Euler(0, 0, 25)));
    ASSERT_TRUE(w.Raycast(from, down, kInf, LayerBit(8), QueryTriggers::Ignore, hit));
    // Tilted by 25 degrees, the upward part of the normal is cos 25, about 0.906. The pose is used
    // without a Step in between.
    EXPECT_NEAR(hit.normal.y, std::cos(25 * 3.14159265f / 180), 1e-5f) << "a slope's normal";
}

// Rays in every direction over a field crowded enough to fill the grid's cells must find the same
// nearest collider as testing every shape, triggers included when asked.
TEST(CollisionWorld, RaysMatchTestingEveryShape) {
    CollisionWorld w;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> pos(-30, 30), unit(-1, 1);
    std::vector<ColliderHandle> all;
    all.push_back(w.Create(Box({80, 1, 80}), At({0, -0.5f, 0}), 1, false, nullptr));
    for (int i = 0; i < 400; ++i) {
        ShapeParams s = i % 3 == 0 ? Sphere(0.5f) : (i % 3 == 1 ? Capsule(0.5f, 2) : Box({4, 2, 1}));
        // Each tenth shape is replaced by a trigger sphere of radius 3. Those indices are even, so
        // triggers are on layer 0 and rays limited to layer 1 never meet one.
        const bool trigger = i % 10 == 0;
        if (trigger) s = Sphere(3);
        all.push_back(w.Create(
            s, At({pos(rng), pos(rng) * 0.05f + 1, pos(rng)}, Quaternion::Euler(0, float(i * 29), 0)), i % 2,
            trigger, nullptr));
    }
    for (int q = 0; q < 600; ++q) {
        // Each third ray runs almost level at height 1, through the bodies; the others start
        // between 1 and 19 up and point downwards. Starts reach 45 out, past the ground's edge at
        // 40, so some rays come in from outside.
        Vector3 from{pos(rng) * 1.5f, q % 3 == 0 ? 1.0f : pos(rng) * 0.3f + 10, pos(rng) * 1.5f};
        Vector3 dir{unit(rng), q % 3 == 0 ? unit(rng) * 0.05f : -std::fabs(unit(rng)), unit(rng)};
        if (q % 7 == 0) dir = {0, -1, 0};
        if (q % 11 == 0) dir = {1, 0, 0};
        if (q % 4 == 1) {
            // Straight down at the rim of a body, wherever it sits against the cell borders.
            const WorldShape& target = w.Shape(all[1 + std::size_t(q) % (all.size() - 1)]);
            from = target.center + Vector3{unit(rng), 0, unit(rng)}.Normalized() * target.radius * 0.98f;
            from.y = 10;
            dir = {0, -1, 0};
        }
        // Unit length makes the distances from RayHitsShape and Raycast directly comparable.
        dir = dir.Normalized();
        const QueryTriggers triggers = q % 2 ? QueryTriggers::Collide : QueryTriggers::Ignore;
        const LayerMask mask = q % 5 == 0 ? LayerBit(1) : kAllLayers;
        float best = kInf;
        ColliderHandle expected;
        for (ColliderHandle h : all) {
            if ((w.IsTrigger(h) && triggers == QueryTriggers::Ignore) || !(mask & LayerBit(w.Layer(h))))
                continue;
            float t;
            Vector3 n;
            // The comma puts both assignments under the one condition, so `best` and `expected`
            // change together. On an exact tie the collider created first stays.
            if (RayHitsShape(w.Shape(h), from, dir, 500, t, n) && t < best) best = t, expected = h;
        }
        RaycastHit hit;
        const bool found = w.Raycast(from, dir, 500, mask, triggers, hit);
        // `expected` is still null if no shape was hit, so this also catches a ray that hits
        // something it should have missed.
        ASSERT_EQ(found, !expected.IsNull()) << "ray " << q;
        if (!found) continue;
        EXPECT_NEAR(hit.distance, best, 1e-3f) << "ray " << q;
        // Shapes overlap here, and two surfaces can lie at practically the same distance. Either
        // collider is then accepted, as long as the distance agrees.
        EXPECT_TRUE(hit.collider == expected || std::fabs(hit.distance - best) < 1e-3f) << "ray " << q;
    }
}

TEST(CollisionWorld, BadQueryInputsFindNothing) {
    CollisionWorld w;
    // The ground lies under each ray's start and under the overlap center, so with good values
    // these queries would hit. Finding nothing is thus due to the bad input.
    w.Create(Box({100, 1, 100}), At({0, -0.5f, 0}), 0, false, nullptr);
    RaycastHit hit;
    struct RayCase {
        const char* name;
        Vector3 origin, dir;
        float max;
    };
    const RayCase rays[] = {
        {"zero direction", {0, 5, 0}, {0, 0, 0}, kInf},
        {"NaN origin", {kNaN, 5, 0}, {0, -1, 0}, kInf},
        {"NaN direction", {0, 5, 0}, {0, kNaN, 0}, kInf},
        {"infinite direction", {0, 5, 0}, {0, -kInf, 0}, kInf},
        {"negative distance", {0, 5, 0}, {0, -1, 0}, -1},
        {"NaN distance", {0, 5, 0}, {0, -1, 0}, kNaN},
    };
    for (const auto& c : rays)
        EXPECT_FALSE(w.Raycast(c.origin, c.dir, c.max, kAllLayers, QueryTriggers::Ignore, hit)) << c.name;
    // A mask without layers is a valid question with no possible answer, kept apart from the
    // malformed rays above.
    EXPECT_FALSE(w.Raycast({0, 5, 0}, {0, -1, 0}, kInf, 0, QueryTriggers::Ignore, hit)) << "empty mask";

    ColliderHandle buffer[4];
    struct OverlapCase {
        const char* name;
        Vector3 c;
        float r;
        std::size_t cap;
    };
    const OverlapCase overlaps[] = {
        {"negative radius", {0, 0, 0}, -1, 4},   {"NaN radius", {0, 0, 0}, kNaN, 4},
        {"infinite radius", {0, 0, 0}, kInf, 4}, {"NaN centre", {kNaN, 0, 0}, 1, 4},
        {"empty buffer", {0, 0, 0}, 1, 0},
    };
    for (const auto& c : overlaps) {
        OverlapResult r = w.OverlapSphere(c.c, c.r, kAllLayers, QueryTriggers::Ignore, buffer, c.cap);
        // Adding the two checks both in one go. The empty buffer also reports 0 found, unlike a
        // buffer that is merely too small.
        EXPECT_EQ(r.count + r.found, 0u) << c.name;
    }
    EXPECT_EQ(w.OverlapSphere({0, 0, 0}, 1, kAllLayers, QueryTriggers::Ignore, nullptr, 4).found, 0u);
    // A non-finite pose is refused and the collider stays put.
    ColliderHandle s = w.Create(Sphere(1), At({3, 0, 0}), 0, false, nullptr);
    // The refusal is told by the return value, and the center read afterwards is still the one
    // given at creation.
    EXPECT_FALSE(w.SetPose(s, At({kNaN, 0, 0})));
    EXPECT_EQ(w.Shape(s).center, (Vector3{3, 0, 0}));
}

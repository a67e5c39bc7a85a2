// Trigger volumes, sphere overlaps and ray casts on a 100 x 100 field with obstacles and 1,000
// moving agents (a capsule body each, a radius-6 detector on a child node), through the engine's
// components; then the same work done with stock Bullet, as the reference the grid is measured
// against. Every row prints heap allocations per iteration in steady state.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Runtime.h"

using namespace engine;

namespace {

constexpr float kField = 100;
// The engine and stock rows share this radius, both for the agents' detectors and for the overlap
// queries, so a change here alters both sides of the comparison together.
constexpr float kDetectorRadius = 6;
constexpr float kStep = 1.0f / 60.0f;
// Layer numbers on the engine side. They have to stay below 32, because the loop in EngineField
// that sets up detector collisions visits layers 0 to 31 only.
constexpr int kGround = 8, kObstacles = 9, kBodies = 10, kDetectors = 11;

struct Walker {
    Vector3 p, v;
    void Move() {
        // The position is not clamped at the border, only the velocity is turned. With x = 99.98
        // and v.x = 3.5 a step gives about 100.04, v.x flips, and the next step leads back to
        // 99.98. A walker is therefore outside by no more than one step, about 0.06.
        p += v * kStep;
        if (p.x < 0 || p.x > kField) v.x = -v.x;
        if (p.z < 0 || p.z > kField) v.z = -v.z;
    }
};

std::vector<Walker> MakeWalkers(int n) {
    // The fixed seed gives EngineField and StockField the same starting points and headings for
    // the same n, so both sides work on the same motion.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(0, kField), dir(-1, 1);
    std::vector<Walker> w(static_cast<std::size_t>(n));
    for (auto& a : w) {
        a.p = {pos(rng), 0, pos(rng)};
        a.v = Vector3{dir(rng), 0, dir(rng)}.Normalized() * 3.5f;
    }
    return w;
}

struct CountingDetector : Component, ITriggerListener {
    // One counter for all detectors, so it carries over between runs until it is reset.
    // BM_Engine_TriggerStep sets it to zero after its warm-up.
    static inline std::uint64_t events = 0;
    void OnTriggerEnter(Collider&) override { ++events; }
    void OnTriggerExit(Collider&) override { ++events; }
};

// The field through the engine's components.
struct EngineField {
    Runtime rt;
    std::vector<Walker> walkers;
    // Non-owning pointers to nodes of the scene. Entry i belongs to walkers[i], and Move relies on
    // the two vectors having the same order.
    std::vector<Node*> agents;

    explicit EngineField(int n) : walkers(MakeWalkers(n)) {
        Scene& scene = rt.Scenes().CreateScene("Bench");
        Node& ground = scene.CreateNode("Ground");
        ground.SetLayer(kGround);
        ground.SetPosition({kField / 2, -0.5f, kField / 2});
        ground.AddComponent<BoxCollider>().SetSize({kField, 1, kField});
        for (int i = 0; i < 30; ++i) {
            Node& o = scene.CreateNode("Obstacle");
            o.SetLayer(kObstacles);
            // Six columns and five rows; the integer division picks the row. For i = 7 the column
            // is 1 and the row is 1, giving x = 24 and z = 30, with a rotation argument of 259.
            o.SetPosition({float(i % 6) * 16 + 8, 1, float(i / 6) * 20 + 10});
            o.SetRotation(Quaternion::Euler(0, float(i * 37), 0));
            o.AddComponent<BoxCollider>().SetSize({4, 2, 1});
        }
        auto& physics = PhysicsWorld::Get();
        // Leaves bodies as the one layer that detectors react to. Without it, overlaps among the
        // radius-6 detectors themselves, and with ground and obstacles, could add pairs that the
        // stock side filters out.
        for (int a = 0; a < 32; ++a) physics.SetLayersCollide(kDetectors, a, a == kBodies);
        for (const Walker& w : walkers) {
            Node& agent = scene.CreateNode("Agent");
            agent.SetLayer(kBodies);
            agent.SetPosition(w.p);
            auto& body = agent.AddComponent<CapsuleCollider>();
            body.SetRadius(0.5f);
            body.SetHeight(2);
            body.SetCenter({0, 1, 0});
            // As a child node the detector follows its agent, so the single SetPosition in Move
            // changes two colliders per agent.
            Node& detector = agent.CreateChild("Detector");
            detector.SetLayer(kDetectors);
            auto& sphere = detector.AddComponent<SphereCollider>();
            sphere.SetRadius(kDetectorRadius);
            sphere.SetIsTrigger(true);
            detector.AddComponent<CountingDetector>();
            agents.push_back(&agent);
        }
    }
    void Move() {
        for (std::size_t i = 0; i < agents.size(); ++i) {
            walkers[i].Move();
            agents[i]->SetPosition(walkers[i].p);
        }
    }
};

// 1,000 query points over the field (y = height, z shifted back by `zShift`), fixed by the seed.
std::vector<Vector3> QueryPoints(unsigned seed, float height, float zShift) {
    // The stock rows repeat these draws by hand with the same seeds, x first and then z. A change
    // to the order or the range here has to be made there too, or the two sides query different
    // points.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> pos(0, kField);
    std::vector<Vector3> points(1000);
    for (auto& p : points) p = {pos(rng), height, pos(rng) - zShift};
    return points;
}

// The timed work of each row, kept out of line so bench/physics/callgrind can count its
// instructions per call (repeatable on a loaded machine, unlike the times).
[[gnu::noinline]] void MeasuredSync(PhysicsWorld& physics) {
    physics.SyncTransforms();
}

// Moves the agents untimed, then syncs them timed (the row then includes the rebuilds it causes).
void MoveAndSync(benchmark::State& state, EngineField& f) {
    state.PauseTiming();
    f.Move();
    state.ResumeTiming();
    MeasuredSync(PhysicsWorld::Get());
}
[[gnu::noinline]] void MeasuredStep(PhysicsWorld& physics) {
    physics.Step();
}
[[gnu::noinline]] std::uint64_t MeasuredOverlaps(PhysicsWorld& physics, const std::vector<Vector3>& centers) {
    Collider* hits[16];
    std::uint64_t found = 0;
    for (const Vector3& c : centers)
        found += physics.OverlapSphere(c, kDetectorRadius, hits, 16, LayerBit(kBodies)).found;
    return found;
}
[[gnu::noinline]] std::uint64_t MeasuredRays(PhysicsWorld& physics, const std::vector<Vector3>& from,
                                             Vector3 dir) {
    std::uint64_t hits = 0;
    RayHit hit;
    for (const Vector3& p : from) hits += physics.Raycast(p, dir, hit, 2147483648.0f) ? 1 : 0;
    return hits;
}

void Report(benchmark::State& state, const benchsupport::AllocationScope& allocs) {
    // Call this after the timing loop, when the iteration count is final. A single stray
    // allocation over 500 iterations shows as 0.002, while a steady one per iteration shows as 1.
    state.counters["allocs_per_iter"] = double(allocs.Count()) / double(state.iterations());
}

void BM_Engine_TriggerStep(benchmark::State& state) {
    EngineField f(int(state.range(0)));
    auto& physics = PhysicsWorld::Get();
    // The first step meets all starting overlaps at once. Running 30 steps first gets that burst
    // of enter events and the early buffer growth out of the way, so the loop sees only the
    // changes caused by motion.
    for (int i = 0; i < 30; ++i) {
        f.Move();
        physics.Step();
    }
    CountingDetector::events = 0;
    // Opened after the warm-up so that setup is not counted. Pausing the timer does not close this
    // scope, so allocations made by the untimed Move would show up in the row as well.
    benchsupport::AllocationScope allocs;
    for (auto _ : state) {
        state.PauseTiming();
        f.Move();
        state.ResumeTiming();
        MeasuredStep(physics);  // sync 2,000 colliders, grid, pairs, deliver enters and leaves
    }
    Report(state, allocs);
    state.counters["events_per_step"] = double(CountingDetector::events) / double(state.iterations());
}

void BM_Engine_Overlap1000(benchmark::State& state) {
    EngineField f(1000);
    auto& physics = PhysicsWorld::Get();
    // With argument 0 the agents stay where the warm-up left them and only queries are timed; with
    // 1 each iteration also pays for a sync.
    const bool moving = state.range(0) != 0;
    const std::vector<Vector3> centers = QueryPoints(5, 1, 0);
    Collider* hits[16];
    std::uint64_t found = 0;
    f.Move();
    physics.Step();
    physics.OverlapSphere(centers[0], kDetectorRadius, hits, 16, LayerBit(kBodies));  // warm-up
    benchsupport::AllocationScope allocs;
    for (auto _ : state) {
        if (moving) MoveAndSync(state, f);
        found += MeasuredOverlaps(physics, centers);
    }
    Report(state, allocs);
    // For a rough check: 1,000 bodies on 10,000 square units are 0.1 per unit, and a reach of 6 +
    // 0.5 covers about 133 units, so a query away from the border meets about 13 bodies. Queries
    // near the border meet fewer.
    state.counters["hits_per_query"] = double(found) / double(state.iterations()) / 1000.0;
}

// What the moved rows pay before their queries: 2,000 colliders take their nodes' new transforms.
void BM_Engine_Sync2000(benchmark::State& state) {
    EngineField f(1000);
    auto& physics = PhysicsWorld::Get();
    f.Move();
    physics.Step();
    benchsupport::AllocationScope allocs;
    for (auto _ : state) MoveAndSync(state, f);
    Report(state, allocs);
}

void BM_Engine_Raycast1000(benchmark::State& state) {
    EngineField f(1000);
    auto& physics = PhysicsWorld::Get();
    const bool moving = state.range(0) != 0;
    // Falling from 30 to 0 at a slope of 0.6 moves a ray 18 forward in z, so the shift of 20 makes
    // it land 2 behind its drawn z. Draws below about 1.4 pass the edge of the 1-thick ground, so
    // a hit ratio slightly under 1 is expected.
    const std::vector<Vector3> from = QueryPoints(9, 30, 20);
    const Vector3 dir = Vector3{0, -1, 0.6f}.Normalized();  // a camera's slant
    f.Move();
    physics.Step();
    RayHit warm;
    physics.Raycast(from[0], dir, warm);  // Bullet catches up outside the measured calls
    std::uint64_t hitsFound = 0;
    benchsupport::AllocationScope allocs;
    for (auto _ : state) {
        if (moving) MoveAndSync(state, f);
        hitsFound += MeasuredRays(physics, from, dir);
    }
    Report(state, allocs);
    state.counters["hit_ratio"] = double(hitsFound) / double(state.iterations()) / 1000.0;
}

// ---- Stock Bullet reference: the same bodies and detectors in a plain btCollisionWorld. ----
struct StockField {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    // The world is built from the addresses of the three members above, so they have to be
    // declared before it.
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    // Bullet's capsule height leaves out the two round caps: 1.0 + 2 * 0.5 = 2, the value the
    // engine's bodies get from SetHeight.
    btCapsuleShape capsule{0.5f, 1.0f};
    btSphereShape detector{kDetectorRadius};
    // Bullet boxes take half extents, so this is the same 100 x 1 x 100 ground. The engine field's
    // 30 obstacles have no counterpart here.
    btBoxShape groundShape{btVector3(kField / 2, 0.5f, kField / 2)};
    btCollisionObject ground;
    std::vector<std::unique_ptr<btCollisionObject>> bodies, detectors;
    std::vector<Walker> walkers;

    explicit StockField(int n) : walkers(MakeWalkers(n)) {
        ground.setCollisionShape(&groundShape);
        ground.getWorldTransform().setOrigin({kField / 2, -0.5f, kField / 2});
        world.addCollisionObject(&ground, 1, 1);
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            auto body = std::make_unique<btCollisionObject>();
            body->setCollisionShape(&capsule);
            auto det = std::make_unique<btCollisionObject>();
            det->setCollisionShape(&detector);
            det->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // The last two arguments are group and mask, and Bullet keeps a pair only if each
            // side's mask accepts the other's group. Bodies (2, 4) and detectors (4, 2) accept
            // each other; two bodies, two detectors, or the ground with either give no pair.
            world.addCollisionObject(body.get(), 2, 4);
            world.addCollisionObject(det.get(), 4, 2);
            bodies.push_back(std::move(body));
            detectors.push_back(std::move(det));
        }
        // The objects were added with their default transforms, so the broadphase still has their
        // boxes around the origin. Place changes transforms only; callers must run updateAabbs
        // before any query or pair search.
        Place();
    }
    void Place() {
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            const Vector3& p = walkers[i].p;
            // Lifts the capsule's middle by 1, as SetCenter does for the engine's bodies, while
            // the detector stays at the walker's own height.
            bodies[i]->getWorldTransform().setOrigin({p.x, p.y + 1, p.z});
            detectors[i]->getWorldTransform().setOrigin({p.x, p.y, p.z});
        }
    }
    void Move() {
        for (auto& w : walkers) w.Move();
        Place();
    }
};

[[gnu::noinline]] std::uint64_t MeasuredStockPairs(StockField& f) {
    // The boxes have to be refreshed first, since the pair search works from them and would
    // otherwise report the positions of the previous move.
    f.world.updateAabbs();
    f.broadphase.calculateOverlappingPairs(&f.dispatcher);
    // Distance filter of detector/body pairs; the enter/leave diff would come on top of this.
    std::uint64_t inside = 0;
    btBroadphasePairArray& pairs = f.broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        auto* a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        btVector3 d = a->getWorldTransform().getOrigin() - b->getWorldTransform().getOrigin();
        // Compares squared centre distances with 6.5 * 6.5 = 42.25. The centres differ by 1 in
        // height, so a sideways offset of 6.4 gives 40.96 + 1 = 41.96 and counts. An agent's own
        // body, at distance 1 from its detector, counts too.
        inside += d.length2() < (kDetectorRadius + 0.5f) * (kDetectorRadius + 0.5f) ? 1 : 0;
    }
    return inside;
}

void BM_StockBullet_TriggerPairs(benchmark::State& state) {
    StockField f(int(state.range(0)));
    std::uint64_t inside = 0;
    for (int i = 0; i < 30; ++i) {
        f.Move();
        f.world.updateAabbs();
        f.broadphase.calculateOverlappingPairs(&f.dispatcher);
    }
    benchsupport::AllocationScope allocs;
    for (auto _ : state) {
        state.PauseTiming();
        f.Move();
        state.ResumeTiming();
        inside += MeasuredStockPairs(f);
    }
    Report(state, allocs);
    state.counters["pairs_inside"] = double(inside) / double(state.iterations());
}

// Body hits of an AABB query, with the same distance filter as the engine's sphere test.
struct StockCollect : btBroadphaseAabbCallback {
    btVector3 center;
    // Keeps adding up over all queries and iterations; the row divides it by both at the end.
    std::uint64_t found = 0;
    bool process(const btBroadphaseProxy* proxy) override {
        if (!(proxy->m_collisionFilterGroup & 2)) return true;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // The box query also reports bodies near its corners. One offset by 5 in both x and z lies
        // in the box, but 50 exceeds 42.25, so it is not counted.
        btVector3 d = o->getWorldTransform().getOrigin() - center;
        found += d.length2() <= (kDetectorRadius + 0.5f) * (kDetectorRadius + 0.5f) ? 1 : 0;
        return true;
    }
};

[[gnu::noinline]] void MeasuredStockOverlaps(btDbvtBroadphase& broadphase,
                                             const std::vector<btVector3>& centers, StockCollect& collect) {
    // The box needs no extra margin for the body radius: it is tested against the bodies' own
    // boxes, which already reach 0.5 further, so bodies at up to 6.5 are still found.
    const btVector3 r(kDetectorRadius, kDetectorRadius, kDetectorRadius);
    for (const btVector3& c : centers) {
        collect.center = c;
        broadphase.aabbTest(c - r, c + r, collect);
    }
}

void BM_StockBullet_Overlap1000(benchmark::State& state) {
    StockField f(1000);
    // Once is enough because nothing moves in this row, which makes it the counterpart of the
    // engine row with moved = 0.
    f.world.updateAabbs();
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> pos(0, kField);
    std::vector<btVector3> centers(1000);
    for (auto& c : centers) c = {pos(rng), 1, pos(rng)};
    StockCollect collect;
    benchsupport::AllocationScope allocs;
    for (auto _ : state) MeasuredStockOverlaps(f.broadphase, centers, collect);
    Report(state, allocs);
    state.counters["hits_per_query"] = double(collect.found) / double(state.iterations()) / 1000.0;
}

[[gnu::noinline]] std::uint64_t MeasuredStockRays(btCollisionWorld& world,
                                                  const std::vector<btVector3>& from) {
    // A ray needs about 36 units to get from height 30 to the underside of the ground, so 200 does
    // not cut off any hit.
    const btVector3 dir = btVector3(0, -1, 0.6f).normalized() * 200;
    std::uint64_t hits = 0;
    for (const btVector3& p : from) {
        // A new callback for each ray, because it stores the closest hit so far; a reused one
        // would carry the last ray's result into the next.
        btCollisionWorld::ClosestRayResultCallback cb(p, p + dir);
        cb.m_collisionFilterGroup = 1 | 4;  // hits the ground and the bodies, not the detectors
        // The filter is checked both ways here too. The 4 in the group is needed because bodies
        // accept only that group, and leaving 4 out of the mask rejects the detectors.
        cb.m_collisionFilterMask = 1 | 2;
        world.rayTest(p, p + dir, cb);
        hits += cb.hasHit() ? 1 : 0;
    }
    return hits;
}

void BM_StockBullet_Raycast1000(benchmark::State& state) {
    StockField f(1000);
    f.world.updateAabbs();
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> pos(0, kField);
    std::vector<btVector3> from(1000);
    // Same seed, order and shift as QueryPoints(9, 30, 20) in the engine row.
    for (auto& p : from) p = {pos(rng), 30, pos(rng) - 20};
    std::uint64_t hits = 0;
    benchsupport::AllocationScope allocs;
    for (auto _ : state) hits += MeasuredStockRays(f.world, from);
    Report(state, allocs);
    state.counters["hit_ratio"] = double(hits) / double(state.iterations()) / 1000.0;
}

}  // namespace

// The field keeps its size while the count grows, so density rises too: four times the agents
// means about sixteen times the body and detector pairs.
BENCHMARK(BM_Engine_TriggerStep)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockBullet_TriggerPairs)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_Overlap1000)->ArgName("moved")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockBullet_Overlap1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_Sync2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_Raycast1000)->ArgName("moved")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockBullet_Raycast1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

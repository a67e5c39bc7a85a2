/*
 * Drives the physics world through a small running scene and checks what it reports: trigger
 * events, the results of sphere and ray queries, and colliders built from JSON. A fixture places a
 * listening trigger at the origin and an enemy body out of its reach. Moving the enemy and
 * stepping frames makes the listener append lines to a shared log, which the trigger tests compare
 * whole, so a missing, repeated or misordered event fails. The query tests reuse that scene and
 * run a frame or call SyncTransforms between moving nodes and querying them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/NodeBuilder.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"

using namespace engine;

namespace {

// Writes each event into a log it does not own, so the log must outlive the component. The tag
// goes in front of each line and tells several listeners on one node apart.
struct Detector : Component, ITriggerListener {
    std::vector<std::string>* log = nullptr;
    std::string tag;
    std::function<void(Collider&)> onEnter;
    Detector(std::vector<std::string>* l, std::string t = "") : log(l), tag(std::move(t)) {}
    void OnTriggerEnter(Collider& other) override {
        // The name is read and logged before onEnter runs, because that callback may destroy the
        // other node.
        log->push_back(tag + "enter " + other.GetNode().Name());
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override { log->push_back(tag + "exit " + other.GetNode().Name()); }
};

// Has no listener interface, so a node holding only this and a collider has nobody to tell about
// events.
struct Plain : Component {};

// A detector trigger at the origin and an enemy body far away.
struct Battlefield {
    Battlefield() {
        // The same length as the step in Frame(), so that frames and fixed steps keep pace.
        Time::SetFixedDeltaTime(1.0f / 60.0f);
        trigger.AddComponent<SphereCollider>().SetRadius(6);
        trigger.GetComponent<SphereCollider>()->SetIsTrigger(true);
        detector = &trigger.AddComponent<Detector>(&log);
        auto& body = enemy.AddComponent<CapsuleCollider>();
        body.SetRadius(0.5f);
        body.SetHeight(2);
        // Out of reach: the trigger's radius of 6 and the body's 0.5 add up to 6.5, well short of
        // 20. The tests walk in by moving to x = 3.
        enemy.SetPosition({20, 0, 0});
    }
    void Frame() { rt.Step(1.0f / 60.0f); }

    std::vector<std::string> log;  // before the runtime: its teardown still reports leaves
    // Members are initialised in this order, and the references below are bound through the
    // runtime, so it has to come before the scene, and the scene before its nodes.
    Runtime rt;
    Scene& scene = rt.Scenes().CreateScene("Test");
    Node& trigger = scene.CreateNode("Detector");
    Node& enemy = scene.CreateNode("Enemy");
    Detector* detector = nullptr;
};

using Strings = std::vector<std::string>;

// Either function may be null, which skips that stage. An empty expected list means that no event
// at all may be logged.
struct TriggerCase {
    const char* name;
    std::function<void(Battlefield&)> before;       // set-up before walking in
    std::function<void(Battlefield&)> whileInside;  // after the enter was delivered
    Strings expected;                               // whole log: walk in, act, two frames, walk out
};

}  // namespace

TEST(PhysicsWorld, TriggerEnterAndLeaveOnceEachInEveryCase) {
    const TriggerCase cases[] = {
        {"walk in and out", nullptr, nullptr, {"enter Enemy", "exit Enemy"}},
        {"collider disabled inside",
         nullptr,
         [](Battlefield& t) { t.enemy.GetComponent<Collider>()->SetEnabled(false); },
         {"enter Enemy", "exit Enemy"}},
        {"node destroyed inside",
         nullptr,
         [](Battlefield& t) { Destroy(t.enemy); },
         {"enter Enemy", "exit Enemy"}},
        {"collider destroyed at once inside",
         nullptr,
         [](Battlefield& t) { DestroyImmediate(*t.enemy.GetComponent<Collider>()); },
         {"enter Enemy", "exit Enemy"}},
        {"node deactivated inside",
         nullptr,
         [](Battlefield& t) { t.enemy.SetActive(false); },
         {"enter Enemy", "exit Enemy"}},
        {"trigger's node deactivated",
         nullptr,
         [](Battlefield& t) { t.trigger.SetActive(false); },
         {"enter Enemy", "exit Enemy"}},
        {"trigger disabled",
         nullptr,
         [](Battlefield& t) { t.trigger.GetComponent<Collider>()->SetEnabled(false); },
         {"enter Enemy", "exit Enemy"}},
        {"trigger's node destroyed: its listeners hear nothing",
         nullptr,
         [](Battlefield& t) { DestroyImmediate(t.trigger); },
         {"enter Enemy"}},
        {"moved to a filtered layer inside",
         nullptr,
         [](Battlefield& t) {
             // The enemy stays at x = 3 here, so the leave has to come from the layer change and
             // not from movement.
             PhysicsWorld::Get().SetLayersCollide(0, 5, false);
             t.enemy.SetLayer(5);
         },
         {"enter Enemy", "exit Enemy"}},
        {"layer filtered out",
         [](Battlefield& t) {
             PhysicsWorld::Get().SetLayersCollide(0, 5, false);
             t.enemy.SetLayer(5);
         },
         nullptr,
         {}},
        // Events find a trigger's listeners as its node holds them at the time.
        {"listener replaced by a plain component inside",
         nullptr,
         [](Battlefield& t) {
             // The detector field is not reset by this, so nothing later in the case may go
             // through it.
             DestroyImmediate(*t.detector);
             t.trigger.AddComponent<Plain>();
         },
         {"enter Enemy"}},
        {"listener replaced by another inside",
         nullptr,
         [](Battlefield& t) {
             DestroyImmediate(*t.detector);
             // The newcomer gets the leave although it never heard the enter. Its tag in the
             // expected log shows that it was the one told.
             t.trigger.AddComponent<Detector>(&t.log, "new ");
         },
         {"enter Enemy", "new exit Enemy"}},
        {"another trigger is not reported",
         [](Battlefield& t) { t.enemy.GetComponent<Collider>()->SetIsTrigger(true); },
         nullptr,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene and log for each case, so no events carry over from the one before.
        Battlefield t;
        if (c.before) c.before(t);
        // A frame with the enemy still outside; an enter reported too early would end up in the
        // log and fail the comparison.
        t.Frame();
        t.enemy.SetPosition({3, 0, 0});
        t.Frame();
        if (c.whileInside) c.whileInside(t);
        // Two frames, so that a leave repeated on the second one, or a second enter, would show up
        // as an extra line.
        t.Frame();
        t.Frame();
        // Walk out (the enemy node may be gone: look it up again).
        if (Node* e = t.scene.FindRoot("Enemy")) e->SetPosition({20, 0, 0});
        // After a case that already ended the overlap, walking out must add nothing. In the plain
        // case this is where the exit comes from.
        t.Frame();
        t.Frame();
        // Compared while the battlefield is still alive, so leaves reported during its teardown
        // are not part of the result.
        EXPECT_EQ(t.log, c.expected);
    }
}

// The enemy never moves after the first frame. Disabling has to end the overlap rather than pause
// it, or the third frame would not report a new enter.
TEST(PhysicsWorld, ReenabledColliderEntersAgain) {
    Battlefield f;
    f.enemy.SetPosition({3, 0, 0});
    f.Frame();
    auto* body = f.enemy.GetComponent<Collider>();
    body->SetEnabled(false);
    f.Frame();
    body->SetEnabled(true);
    f.Frame();
    EXPECT_EQ(f.log, (Strings{"enter Enemy", "exit Enemy", "enter Enemy"}));
}

TEST(PhysicsWorld, ListenerDestroyingTheVisitorOnEnterLeavesOnlyThoseItTold) {
    Battlefield f;
    // The first listener kills what it sees at once; the second never heard the enter, so it must
    // not hear a leave either.
    f.detector->onEnter = [](Collider& other) { DestroyImmediate(other.GetNode()); };
    // Added after the fixture's detector, and the expected log depends on that one being called
    // first. Its lines have no tag, so any "second " line would fail the test.
    f.trigger.AddComponent<Detector>(&f.log, "second ");
    f.enemy.SetPosition({3, 0, 0});
    f.Frame();
    // One more frame, to catch a leave that arrives late or twice.
    f.Frame();
    EXPECT_EQ(f.log, (Strings{"enter Enemy", "exit Enemy"}));
    // The scene began with two colliders. Only the trigger's sphere may remain, so the capsule
    // must have been unregistered along with its node.
    EXPECT_EQ(PhysicsWorld::Get().ColliderCount(), 1u);
}

TEST(PhysicsWorld, SphereRadiusScalesWithTheNodeAndFollowsIt) {
    Battlefield f;
    Node& parent = f.scene.CreateNode("Parent");
    parent.SetLocalScale({3, 1, 1});
    Node& child = parent.CreateChild("Blast");
    child.SetLocalScale({1, -2, 1});
    auto& sphere = child.AddComponent<SphereCollider>();
    sphere.SetRadius(2);
    // The scales combine to (3, -2, 1). The largest size of any axis counts, so the radius is 2 *
    // 3 = 6.
    EXPECT_FLOAT_EQ(sphere.WorldRadius(), 6);

    auto& physics = PhysicsWorld::Get();
    Collider* hits[4];
    f.Frame();
    // A query radius of 0 tests a single point: 5.9 is inside the radius of 6 and 6.1 is not. The
    // battlefield's own trigger also covers 5.9, so finding just one collider shows that triggers
    // are left out by default.
    EXPECT_EQ(physics.OverlapSphere({5.9f, 0, 0}, 0, hits, 4).found, 1u);
    EXPECT_EQ(physics.OverlapSphere({6.1f, 0, 0}, 0, hits, 4).found, 0u);
    // Moved and shrunk in the same frame: SyncTransforms makes queries see it at once.
    parent.SetPosition({100, 0, 0});
    // The parent's x scale of 3 is still the largest, so the radius stays 6 and the surface now
    // crosses the x axis at 106.
    child.SetLocalScale({1, 1, 1});
    // No frame runs between the move and the queries, so this call alone has to bring the collider
    // up to date.
    physics.SyncTransforms();
    OverlapResult r = physics.OverlapSphere({105.9f, 0, 0}, 0, hits, 4);
    ASSERT_EQ(r.count, 1u);
    EXPECT_EQ(hits[0], &sphere);
    EXPECT_EQ(physics.OverlapSphere({106.1f, 0, 0}, 0, hits, 4).found, 0u);
}

TEST(PhysicsWorld, RayHitsTheCollidersComponentOnTheMaskedLayer) {
    Battlefield f;
    Node& ground = f.scene.CreateNode("Ground");
    ground.SetLayer(8);
    ground.AddComponent<BoxCollider>().SetSize({100, 1, 100});
    // Half the box's height of 1 lies above its centre, which puts the top face at y = 0.
    ground.SetPosition({0, -0.5f, 0});
    f.enemy.SetPosition({0, 1, 0});
    f.Frame();
    auto& physics = PhysicsWorld::Get();
    RayHit hit;
    ASSERT_TRUE(physics.Raycast({0, 30, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, f.enemy.GetComponent<Collider>()) << "the trigger is skipped by default";
    // The enemy is still in the ray's way; the mask for layer 8 makes the ray pass it and reach
    // the ground.
    ASSERT_TRUE(physics.Raycast({0, 30, 0}, {0, -1, 0}, hit, 2147483648.0f, LayerBit(8)));
    EXPECT_EQ(hit.collider, ground.GetComponent<Collider>());
    EXPECT_NEAR(hit.point.y, 0, 1e-4f);
    // With triggers included the detector's sphere comes first: its top is at y = 6, 24 below the
    // origin of the ray.
    ASSERT_TRUE(physics.Raycast({0, 30, 0}, {0, -1, 0}, hit, 100, kAllLayers, QueryTriggers::Collide));
    EXPECT_EQ(hit.collider, f.trigger.GetComponent<Collider>());
    // A zero direction gives no ray to follow and must be reported as a miss.
    EXPECT_FALSE(physics.Raycast({0, 30, 0}, {0, 0, 0}, hit));
}

TEST(PhysicsWorld, CollidersComeFromContentAndBadValuesNameThePath) {
    Battlefield f;
    // Has to run before the first build, which looks components up by their type name.
    RegisterPhysicsComponents();
    // Builds a node into the battlefield's scene from JSON text. The path given to JsonView is
    // only a label, and errors carry it in front of the place of the bad value.
    auto build = [&](const char* text) -> Node& {
        nlohmann::json json = nlohmann::json::parse(text);
        BuildContext ctx;
        Node& n = NodeBuilder::Build(JsonView(json, "units/Archer.json"), f.scene, nullptr, ctx, false);
        ctx.ResolveAll();
        return n;
    };
    Node& n = build(R"({"name": "Archer", "components": [
        {"type": "SphereCollider", "radius": 6, "isTrigger": true, "center": [0, 1, 0]},
        {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "direction": 1}]})");
    auto* s = n.GetComponent<SphereCollider>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->Radius(), 6);
    EXPECT_TRUE(s->IsTrigger());
    EXPECT_EQ(s->Center(), (Vector3{0, 1, 0}));
    EXPECT_FLOAT_EQ(n.GetComponent<CapsuleCollider>()->Height(), 1.8f);

    // Each text holds one bad value: a negative radius, a size with one negative component, and a
    // direction past the last axis, 2. The second string is where the error must point.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"components": [{"type": "SphereCollider", "radius": -1}]})", "/components/0/radius"},
        {R"({"components": [{"type": "BoxCollider", "size": [1, -1, 1]}]})", "/components/0/size"},
        {R"({"components": [{"type": "CapsuleCollider", "direction": 3}]})", "/components/0/direction"},
    };
    for (const auto& [text, path] : bad) {
        try {
            build(text);
            ADD_FAILURE() << "no error for " << text;
        } catch (const ContentError& e) {
            // For the first entry the message must contain "units/Archer.json:
            // /components/0/radius"; the rest of its wording is free.
            EXPECT_NE(std::string(e.what()).find(std::string("units/Archer.json: ") + path),
                      std::string::npos)
                << e.what();
        }
    }
}

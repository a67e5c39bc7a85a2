/*
 * Fixes the order in which components receive their callbacks and frame hooks run. Recorder
 * components append "tag:Callback" to one global log; a test changes nodes or steps the Runtime,
 * then compares the log with the exact sequence it expects. The log is cleared between stages, so
 * each comparison covers only what happened since. The cases go from a plain frame through
 * activation, deferred and immediate destruction, and changes made during an update, to hooks and
 * fixed steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Runtime.h"

using namespace engine;

namespace {

// Shared by all Recorders, whichever node they are on, which is what makes the order between
// different components visible.
std::vector<std::string> g_log;

struct Recorder : Component {
    std::string tag;
    explicit Recorder(std::string t = "") : tag(std::move(t)) {}
    void Awake() override { g_log.push_back(tag + ":Awake"); }
    void OnEnable() override { g_log.push_back(tag + ":OnEnable"); }
    void Start() override { g_log.push_back(tag + ":Start"); }
    void FixedUpdate() override { g_log.push_back(tag + ":FixedUpdate"); }
    void Update() override { g_log.push_back(tag + ":Update"); }
    void LateUpdate() override { g_log.push_back(tag + ":LateUpdate"); }
    void OnDisable() override { g_log.push_back(tag + ":OnDisable"); }
    void OnDestroy() override { g_log.push_back(tag + ":OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    Runtime rt;
    // Initialized from rt, so it must stay declared after it.
    Scene& scene = rt.Scenes().CreateScene("Test");
};

TEST_F(LifecycleTest, FullOrderOverOneFrameAndDestroy) {
    // The fixed step equals the frame length, so the frame below holds exactly one FixedUpdate.
    // Tests that step by 0.001 expect none and depend on a fixed step longer than that.
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    Node& n = scene.CreateNode("A");
    // On an active node, Awake and OnEnable run inside AddComponent, before it returns; Start
    // waits for the next frame.
    n.AddComponent<Recorder>("a");
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    g_log.clear();
    rt.Step(1.0f / 60.0f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
    g_log.clear();
    Destroy(n);
    EXPECT_TRUE(g_log.empty()) << "destruction is deferred to the end of the frame";
    rt.Step(1.0f / 60.0f);
    // The frame may log other callbacks before the node goes, so only the last two entries are
    // compared: disabled first, then destroyed.
    EXPECT_EQ(g_log.back(), "a:OnDestroy");
    EXPECT_EQ(g_log[g_log.size() - 2], "a:OnDisable");
    EXPECT_EQ(scene.Roots().size(), 0u);
}

TEST_F(LifecycleTest, InactiveNodeDefersAwakeAndActivationIsParentFirstDeactivationChildrenFirst) {
    Node& parent = scene.CreateNode("P");
    // Must come before the components are added; on an active node they would wake at once and the
    // log would not be empty. The child is never switched off itself but is held back by its
    // parent.
    parent.SetActive(false);
    parent.AddComponent<Recorder>("p");
    Node& child = parent.CreateChild("C");
    child.AddComponent<Recorder>("c");
    EXPECT_TRUE(g_log.empty());
    parent.SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable"}));
    g_log.clear();
    parent.SetActive(false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c:OnDisable", "p:OnDisable"}));
    g_log.clear();
    parent.SetActive(true);  // Awake never runs twice
    EXPECT_EQ(g_log, (std::vector<std::string>{"p:OnEnable", "c:OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesAndStartsWhenEnabled) {
    Node& n = scene.CreateNode("A");
    auto& r = n.AddComponent<Recorder>("a");
    // Awake and OnEnable already ran when the component was added. Clearing the log drops them, so
    // the final sequence has no Awake and shows that Start was held back until the component was
    // enabled.
    r.SetEnabled(false);
    g_log.clear();
    rt.Step(0.001f);
    EXPECT_TRUE(g_log.empty());
    r.SetEnabled(true);
    rt.Step(0.001f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, RefReadsEmptyOnceTargetIsDestroyedAndSlotReuseDoesNotRevive) {
    Node& n = scene.CreateNode("A");
    auto& r = n.AddComponent<Recorder>("a");
    Ref<Recorder> ref(&r);
    Ref<Node> nodeRef(&n);
    EXPECT_EQ(ref.Get(), &r);
    DestroyImmediate(n);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(nodeRef);
    Node& again = scene.CreateNode("B");  // likely reuses the freed slot
    again.AddComponent<Recorder>("b");
    // A reference that remembered only the slot would now read as the newcomer. It has to tell one
    // occupant of a slot from the next.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(nodeRef);
}

TEST_F(LifecycleTest, ComponentsAddedDuringUpdateStartNextFrame) {
    struct Spawner : Component {
        bool spawned = false;
        void Update() override {
            // Without this guard a new Recorder would be added every frame and the second frame's
            // log would hold more than one.
            if (spawned) return;
            spawned = true;
            GetNode().AddComponent<Recorder>("late");
        }
    };
    Node& n = scene.CreateNode("A");
    n.AddComponent<Spawner>();
    rt.Step(0.001f);
    // The new component wakes inside AddComponent, in the middle of the update pass, but gets
    // neither Start nor Update from the frame that is already running.
    EXPECT_EQ(g_log, (std::vector<std::string>{"late:Awake", "late:OnEnable"}));
    g_log.clear();
    rt.Step(0.001f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"late:Start", "late:Update", "late:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingAComponentDuringUpdateIsSafe) {
    struct Killer : Component {
        Ref<Component> victim;
        void Update() override {
            // The reference reads empty once the victim is gone, so later frames do not destroy it
            // twice.
            if (victim) DestroyImmediate(*victim);
        }
    };
    Node& n = scene.CreateNode("A");
    // Added before the Recorder, so its Update comes first. The victim has already had its Start,
    // then must get no Update or LateUpdate though it belonged to the running pass.
    auto& k = n.AddComponent<Killer>();
    auto& v = scene.CreateNode("B").AddComponent<Recorder>("v");
    k.victim = Ref<Component>(&v);
    g_log.clear();
    rt.Step(0.001f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"v:Start", "v:OnDisable", "v:OnDestroy"}));
}

// Nodes destroyed in one frame leave their parents together: the survivors keep their order, a
// node queued below a destroyed ancestor goes once, and an OnDestroy that destroys another node's
// parent at once leaves nothing dangling.
TEST_F(LifecycleTest, ManyNodesDestroyedInOneFrameLeaveTheRestInOrder) {
    struct KillsAtOnce : Component {
        Ref<Node> target;
        void OnDestroy() override {
            // Get returns null if the target is already gone, so this works whichever of the two
            // nodes is destroyed first.
            if (Node* n = target.Get()) DestroyImmediate(*n);
        }
    };
    std::vector<Node*> roots;
    // These are plain pointers. After the destroying frame the first and last entries dangle, so
    // only those for b and d may still be used.
    for (const char* name : {"a", "b", "c", "d", "e"}) roots.push_back(&scene.CreateNode(name));
    Node& b1 = roots[1]->CreateChild("b1");
    Node& b2 = roots[1]->CreateChild("b2");
    Node& b3 = roots[1]->CreateChild("b3");
    b3.AddComponent<Recorder>("b3");
    Node& d1 = roots[3]->CreateChild("d1");
    Node& d1x = d1.CreateChild("d1x");
    d1x.AddComponent<Recorder>("d1x");
    roots[0]->AddComponent<KillsAtOnce>().target = &d1;
    // Gets Start out of the way, so it cannot appear in the log compared below.
    rt.Step(0.001f);
    g_log.clear();
    Destroy(d1x);        // told first, then freed with d1 before the frame detaches it
    Destroy(*roots[0]);  // destroys d1 at once
    Destroy(b2);
    Destroy(*roots[4]);
    Destroy(b1);
    rt.Step(0.001f);
    // Components still get their updates in the frame that destroys them. The substring matches
    // Update, FixedUpdate and LateUpdate alike, leaving only the teardown entries. One pair for
    // d1x shows that it was torn down once, though it was queued itself and also lay under d1.
    std::erase_if(g_log, [](const std::string& s) { return s.find("Update") != std::string::npos; });
    EXPECT_EQ(g_log, (std::vector<std::string>{"d1x:OnDisable", "d1x:OnDestroy"}));
    std::vector<std::string> left;
    for (const auto& r : scene.Roots()) left.push_back(r->Name());
    EXPECT_EQ(left, (std::vector<std::string>{"b", "c", "d"}));
    ASSERT_EQ(roots[1]->Children().size(), 1u);
    // With b1 and b2 gone, b3 moves from index 2 to index 0 and must be the same object, not a
    // copy.
    EXPECT_EQ(roots[1]->Children()[0].get(), &b3);
    EXPECT_TRUE(roots[3]->Children().empty());
}

TEST_F(LifecycleTest, HooksRunInFrameOrder) {
    std::vector<std::string> order;
    // Registered in a different order from the one expected: the phase decides first, and within a
    // phase the last argument does, so 0 runs before 1 although it was added later.
    rt.AddHook(FramePhase::Draw, [&] { order.push_back("draw"); });
    rt.AddHook(FramePhase::Input, [&] { order.push_back("input"); });
    rt.AddHook(
        FramePhase::Update, [&] { order.push_back("update2"); }, 1);
    rt.AddHook(
        FramePhase::Update, [&] { order.push_back("update1"); }, 0);
    HookToken gone = rt.AddHook(FramePhase::Tweens, [&] { order.push_back("tweens"); });
    rt.RemoveHook(gone);
    rt.Step(0.016f);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "update1", "update2", "draw"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    int steps = 0;
    rt.AddHook(FramePhase::FixedStep, [&] { ++steps; });
    Time::SetFixedDeltaTime(0.02f);
    // Ten frames of 0.01 s make 0.1 s, and 0.1 / 0.02 gives the 5 steps expected.
    rt.Run(10, 0.01f);  // 0.1 s
    EXPECT_EQ(steps, 5);
    // No scaled time passes at scale 0, so the count stays at 5 however many frames run.
    Time::SetTimeScale(0);
    rt.Run(10, 0.01f);
    EXPECT_EQ(steps, 5);
    Time::SetTimeScale(-1);  // refused
    EXPECT_EQ(Time::TimeScale(), 0);
}

}  // namespace

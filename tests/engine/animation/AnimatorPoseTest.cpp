// Clip tracks posing a rig: sampled at the state's clip time, blended through cross-fades, resting
// at the neutral pose where the playing clip has no track, alpha over a whole subtree, frozen with
// the animator; written only while drawn (or forced on).
#include "engine/animation/AnimatorPose.h"

#include <gtest/gtest.h>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/TemplateLibrary.h"

using namespace engine;

namespace {

// Idle has no tracks; Walk (loop, 1 s) swings the leg 0 -> 40 -> 0 degrees and lifts the body
// 0 -> 1 -> 0, linearly, and doubles its height; Death (1 s) fades the whole model to 0.2 by its end.
nlohmann::json PosedController() {
    // Idle and Walk fade into each other over 0.5 s, while Death has no duration and takes over at
    // once. Walk's scale track has a single key, which holds for the whole clip.
    return nlohmann::json::parse(R"({
      "parameters": [{"name": "MovementSpeed", "type": "float"}, {"name": "IsDead", "type": "bool"}],
      "clips": [{"name": "Idle", "length": 1.0, "loop": true},
                {"name": "Walk", "length": 1.0, "loop": true, "tracks": [
                   {"node": "Rig/Leg", "interpolation": "linear",
                    "rotation": [[0, 0, 0, 0], [0.5, 40, 0, 0], [1.0, 0, 0, 0]]},
                   {"node": "Rig/Body", "interpolation": "linear", "position": [[0, 0, 0, 0], [0.5, 0, 1, 0], [1.0, 0, 0, 0]],
                    "scale": [[0, 1, 2, 1]]}]},
                {"name": "Death", "length": 1.0, "tracks": [
                   {"node": ".", "interpolation": "linear", "alpha": [[0, 1], [1.0, 0.2]]}]}],
      "defaultState": "Idle",
      "states": [
        {"name": "Idle", "clip": "Idle", "transitions": [
          {"to": "Walk", "duration": 0.5, "conditions": [{"parameter": "MovementSpeed", "greater": 0.1}]}]},
        {"name": "Walk", "clip": "Walk", "transitions": [
          {"to": "Idle", "duration": 0.5, "conditions": [{"parameter": "MovementSpeed", "less": 0.1}]}]},
        {"name": "Death", "clip": "Death"}],
      "anyState": [{"to": "Death", "conditions": [{"parameter": "IsDead", "equals": true}]}]
    })");
}

// Degrees between the bind rotation and the leg's present one, without a sign: 0 at rest, up to 40
// at the top of Walk's swing.
float LegAngle(const Node& leg, const Quaternion& bind) {
    return Quaternion::Angle(bind, leg.LocalRotation());
}

// Builds Model/Rig with a Leg and a Body whose placement, rotation, scale and alpha differ from
// the defaults. A pose that overwrote these instead of adding to or multiplying them would
// therefore fail the checks.
class AnimatorPoseTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt.Service<AnimationSystem>().SetPosesAlways(true);  // headless: nothing draws
        model.SetPosition({5, 0, 5});
        Node& rig = model.CreateChild("Rig");
        leg = &rig.CreateChild("Leg");
        leg->SetLocalPosition({0.2f, 0.7f, 0});
        // Must equal legBind below, which the tests measure the swing from.
        leg->SetLocalRotation(Quaternion::Euler(0, 30, 0));
        body = &rig.CreateChild("Body");
        body->SetLocalPosition({0, 1.2f, 0});
        body->SetLocalScale({0.8f, 0.6f, 0.8f});
        leg->AddComponent<Renderer>();
        Renderer& bodyRenderer = body->AddComponent<Renderer>();
        bodyRenderer.SetColor(Material::kColor, Color(0.8f, 0.2f, 0.2f, 0.5f));
        // The nodes and renderers exist before the controller is set, so the track paths have
        // something to find.
        animator = &model.AddComponent<Animator>();
        animator->SetController(AnimatorController::FromJson(PosedController(), "posed.json"));
    }
    // At the default 0.05 s a frame, 12 frames make 0.6 s, which is enough to get through a 0.5 s
    // fade.
    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) rt.Step(dt);
    }

    // The order matters: the scene comes from the runtime and the model from the scene, and
    // members are initialised top to bottom. The raw pointers don't own their targets; leg dangles
    // once a test destroys that node.
    Runtime rt;
    Scene& scene = rt.Scenes().CreateScene("Test");
    Node& model = scene.CreateNode("Model");
    Node* leg = nullptr;
    Node* body = nullptr;
    Animator* animator = nullptr;
    const Quaternion legBind = Quaternion::Euler(0, 30, 0);
};

}  // namespace

TEST_F(AnimatorPoseTest, WalkSwingsFromTheBindPoseAndFadesBackToItInIdle) {
    Frames(4);
    EXPECT_NEAR(LegAngle(*leg, legBind), 0, 1e-3f) << "idle has no tracks: the bind pose";
    EXPECT_EQ(body->LocalScale(), (Vector3{0.8f, 0.6f, 0.8f}));

    animator->SetFloat(HashName("MovementSpeed"), 1);
    Frames(12);  // past the 0.5 s fade into Walk
    // Walk's clip lasts 1 s, so normalized time equals clip time in seconds. It is about 0.6 here,
    // counted from the start of the fade.
    const float t = animator->NormalizedTime();
    ASSERT_TRUE(animator->CurrentStateInfo().IsName(HashName("Walk")));
    ASSERT_FALSE(animator->IsInTransition());
    // The height of the linear 0 -> 1 -> 0 tracks, valid for u within one pass (0 to 1). At u =
    // 0.6 it gives 0.8, so the leg stands at 32 degrees and the body at 1.2 + 0.8 = 2.0.
    auto triangle = [](float u) { return u < 0.5f ? 2 * u : 2 * (1 - u); };
    EXPECT_NEAR(LegAngle(*leg, legBind), 40 * triangle(t), 0.05f) << "at clip time " << t;
    // Offsets are in the parent's space from the node's own placement; scale is a factor.
    EXPECT_NEAR(body->LocalPosition().y, 1.2f + triangle(t), 1e-4f);
    // The bind scale 0.6 times the track's factor 2.
    EXPECT_NEAR(body->LocalScale().y, 1.2f, 1e-5f);
    EXPECT_EQ(leg->LocalPosition(), (Vector3{0.2f, 0.7f, 0}));
    // The swing is about the node's own x axis after its bind rotation.
    const Vector3 down = leg->LocalRotation() * Vector3{0, -1, 0};
    // The bind rotation turns about y and leaves a downward vector alone, so its y part shows the
    // swing alone: about -0.85 at 32 degrees.
    EXPECT_NEAR(down.y, -std::cos(40 * triangle(t) * 3.14159265f / 180), 1e-3f);

    // Through the fade back, the pose is Walk's weighed against the neutral one.
    animator->SetFloat(HashName("MovementSpeed"), 0);
    // 0.25 s into a 0.5 s fade, so the weight is near one half; the bounds below leave room around
    // that.
    Frames(5);
    ASSERT_TRUE(animator->IsInTransition());
    const float w = animator->Playback().TransitionProgress();
    EXPECT_GT(w, 0.2f);
    EXPECT_LT(w, 0.9f);
    // Idle has no position track, so its share of the offset is zero and Walk's is scaled by 1 -
    // w. The current state is still Walk during the fade, so NormalizedTime is Walk's: at 0.85 the
    // triangle gives 0.3, and with w = 0.5 the body is 0.15 above its rest height.
    EXPECT_NEAR(body->LocalPosition().y - 1.2f, (1 - w) * triangle(animator->NormalizedTime()), 1e-4f);
    Frames(10);
    ASSERT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(LegAngle(*leg, legBind), 0, 1e-3f);
    EXPECT_NEAR(body->LocalPosition().y, 1.2f, 1e-5f);
    EXPECT_NEAR(body->LocalScale().y, 0.6f, 1e-6f);
}

TEST_F(AnimatorPoseTest, AlphaFadesEveryRendererBelowAndFreezesWithTheAnimator) {
    // The alpha track names the node ".", the model itself, which has no renderer; both renderers
    // checked here sit two levels below it.
    Renderer& legRenderer = *leg->GetComponent<Renderer>();
    Renderer& bodyRenderer = *body->GetComponent<Renderer>();
    Frames(1);
    EXPECT_FLOAT_EQ(legRenderer.GetColor(Material::kColor).a, 1);
    EXPECT_TRUE(legRenderer.HasMaterialInstance()) << "taken when bound, not mid-fight";

    animator->SetBool(HashName("IsDead"), true);
    Frames(10);  // half the death clip
    const float a = animator->NormalizedTime();
    // The keys run from 1 to 0.2, hence 1 - 0.8a. Halfway through the clip that is 0.6 for the
    // leg, and 0.5 * 0.6 = 0.3 for the body, which starts half transparent.
    EXPECT_NEAR(legRenderer.GetColor(Material::kColor).a, 1 - 0.8f * a, 1e-4f);
    EXPECT_NEAR(bodyRenderer.GetColor(Material::kColor).a, 0.5f * (1 - 0.8f * a), 1e-4f) << "a factor";
    // Alpha is changed on its own; the colour set in SetUp stays.
    EXPECT_FLOAT_EQ(bodyRenderer.GetColor(Material::kColor).r, 0.8f);

    animator->SetEnabled(false);
    const float frozen = legRenderer.GetColor(Material::kColor).a;
    Frames(10);
    EXPECT_FLOAT_EQ(legRenderer.GetColor(Material::kColor).a, frozen);
    animator->SetEnabled(true);
    // Another 1 s takes the clip, frozen about halfway, past its end. Death doesn't loop, so the
    // alpha stays at the last key's 0.2.
    Frames(20);
    EXPECT_NEAR(legRenderer.GetColor(Material::kColor).a, 0.2f, 1e-5f) << "holds the last key";
}

TEST_F(AnimatorPoseTest, APosedNodeDestroyedMidWalkIsLeftAloneAndTheRestGoesOn) {
    animator->SetFloat(HashName("MovementSpeed"), 1);
    Frames(12);
    rt.DestroyImmediate(*leg);  // the sanitizer build catches a write through the old pointer
    // Read after the leg is gone, at about 0.6 s into Walk. The next 0.15 s takes the body's
    // offset from about 0.8 down to 0.5, so a change shows that its track still runs. The leg
    // pointer must not be used from here on.
    const float before = body->LocalPosition().y;
    Frames(3);
    EXPECT_NE(body->LocalPosition().y, before);
}

TEST_F(AnimatorPoseTest, AMissingNodeIsReportedOnceAndTheRestIsPosed) {
    Node& other = scene.CreateNode("NoRig");
    Node& otherBody = other.CreateChild("Rig").CreateChild("Body");
    // Created before the controller is set, so a report made while the tracks are looked up is
    // counted as well.
    LogCapture log;
    Animator& a = other.AddComponent<Animator>();
    a.SetController(animator->Playback().SharedController());
    a.SetFloat(HashName("MovementSpeed"), 1);
    // 0.75 s into Walk the body's offset should be about 0.5, well above the 0.1 checked. The
    // count of 1 also shows that the frames in between don't repeat the report.
    Frames(15);
    EXPECT_EQ(log.Count("no node \"Rig/Leg\""), 1u);
    EXPECT_GT(otherBody.LocalPosition().y, 0.1f);
}

TEST_F(AnimatorPoseTest, TracksFoundAheadPoseFromTheTreeAsItIsWhenTheyFirstPose) {
    // Built ahead (a stock): the tracks find their nodes while the instance sleeps; what changes
    // before it first poses is what it poses from, and what goes meanwhile is left alone.
    LogCapture log;
    auto sleeper = [&](const char* name) -> Node& {
        Node& root = scene.CreateNode(name);
        // Put to sleep before the animator is added, so the instance can't animate until the test
        // wakes it. The rig has a Body but no Leg, which gives the missing-node report something
        // to find.
        root.SetActive(false);
        root.CreateChild("Rig").CreateChild("Body").AddComponent<Renderer>();
        root.AddComponent<Animator>().SetController(animator->Playback().SharedController());
        TemplateLibrary::NotePrepared(root);
        return root;
    };
    Node& ahead = sleeper("Ahead");
    Node& gone = sleeper("Gone");
    // Hides the fixture's body: from here on the name means the node under Ahead.
    Node& body = *ahead.Find("Rig/Body");
    Renderer& renderer = *body.GetComponent<Renderer>();
    EXPECT_TRUE(renderer.HasMaterialInstance()) << "taken ahead, not at the wake";
    EXPECT_EQ(log.Count("no node \"Rig/Leg\""), 0u) << "reported when it first animates";
    // Changed after the tracks found their nodes. The checks below expect 2 and 0.5 as the base
    // values, so values remembered from the preparation would fail them.
    body.SetLocalPosition({0, 2, 0});
    renderer.SetColor(Material::kColor, Color(1, 1, 1, 0.5f));
    // Gone now has neither of the nodes Walk's tracks name, and it still has to run through the
    // frames below.
    rt.DestroyImmediate(*gone.Find("Rig/Body"));  // the sanitizer build catches a stale pointer

    for (Node* root : {&ahead, &gone}) {
        root->SetActive(true);
        root->GetComponent<Animator>()->SetFloat(HashName("MovementSpeed"), 1);
    }
    Frames(12);
    Animator& a = *ahead.GetComponent<Animator>();
    auto triangle = [](float u) { return u < 0.5f ? 2 * u : 2 * (1 - u); };
    EXPECT_NEAR(body.LocalPosition().y, 2 + triangle(a.NormalizedTime()), 1e-4f);
    // One from Ahead and one from Gone. The fixture's own model has a leg and adds none.
    EXPECT_EQ(log.Count("no node \"Rig/Leg\""), 2u) << "once per animator";
    a.SetBool(HashName("IsDead"), true);
    Frames(10);
    EXPECT_NEAR(renderer.GetColor(Material::kColor).a, 0.5f * (1 - 0.8f * a.NormalizedTime()), 1e-4f);
}

namespace {
// Draws nothing, but installing it is enough to make AnimationSystem::Poses() true, which the null
// backend doesn't.
struct DrawingBackend final : IRenderBackend {
    void BeginFrame(const FrameView&) override {}
    void DrawRenderers(std::span<const RenderItem>) override {}
    void DrawParticles(std::span<const ParticleSprite>) override {}
    void DrawUI(const UiDrawData&) override {}
    void EndFrame() override {}
};
}  // namespace

TEST_F(AnimatorPoseTest, PosesAreWrittenOnlyWhileDrawnAndCatchUpWhenDrawingStarts) {
    auto& system = rt.Service<AnimationSystem>();
    // Undoes the override from SetUp, so whether poses are written depends on the backend.
    system.SetPosesAlways(false);
    LogCapture log;
    Node& other = scene.CreateNode("NoRig");
    other.CreateChild("Rig").CreateChild("Body");
    Animator& unrigged = other.AddComponent<Animator>();
    unrigged.SetController(animator->Playback().SharedController());

    animator->SetFloat(HashName("MovementSpeed"), 1);
    Frames(12);
    EXPECT_FALSE(system.Poses()) << "the null backend draws nothing";
    ASSERT_TRUE(animator->CurrentStateInfo().IsName(HashName("Walk"))) << "states play on";
    // Compared exactly: Walk has been playing for 0.6 s, yet the nodes still hold the values SetUp
    // gave them.
    EXPECT_EQ(leg->LocalRotation(), legBind);
    EXPECT_EQ(body->LocalPosition(), (Vector3{0, 1.2f, 0}));
    EXPECT_EQ(log.Count("no node \"Rig/Leg\""), 1u) << "content faults are reported drawn or not";

    rt.Service<RenderSystem>().SetBackend(std::make_unique<DrawingBackend>());
    EXPECT_TRUE(system.Poses());
    // One frame has to be enough. The clip went on while undrawn, so the body jumps to where Walk
    // is now, about 0.65 s in, and doesn't start again from the first key.
    Frames(1);
    auto triangle = [](float u) { return u < 0.5f ? 2 * u : 2 * (1 - u); };
    EXPECT_NEAR(body->LocalPosition().y, 1.2f + triangle(animator->NormalizedTime()), 1e-4f)
        << "the first drawn frame shows the clip where it is";

    // A null backend stops the drawing again. The next 0.35 s moves Walk on, while the nodes keep
    // their last written pose.
    rt.Service<RenderSystem>().SetBackend(nullptr);
    const Vector3 shown = body->LocalPosition();
    Frames(7);
    EXPECT_EQ(body->LocalPosition(), shown) << "left as last drawn";
}

// Both tracks share their keys and differ in interpolation, and a track that names none is smooth.
// A quarter of the way between the keys (t = 0.75), linear gives 2.5, while smooth gives 10 * (3 *
// 0.25^2 - 2 * 0.25^3) = 1.5625. Before 0.5 s and after 1.5 s the nearest key's value holds.
TEST(AnimationCurve, HoldsOutsideItsKeysAndEasesWhenSmooth) {
    auto controller = AnimatorController::FromJson(nlohmann::json::parse(R"({
      "clips": [{"name": "A", "length": 2, "tracks": [
        {"node": "X", "position": [[0.5, 0, 0, 0], [1.5, 10, 0, 0]]},
        {"node": "Y", "interpolation": "linear", "position": [[0.5, 0, 0, 0], [1.5, 10, 0, 0]]}]}],
      "states": [{"name": "A", "clip": "A"}]})"),
                                                   "curve.json");
    // Curves are stored in the order of the tracks in the file: X first, then Y.
    const AnimationCurve& smooth = controller->Curves()[0];
    const AnimationCurve& linear = controller->Curves()[1];
    struct Case {
        float t, smooth, linear;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{0.5f, 0, 0}, Case{0.75f, 1.5625f, 2.5f}, Case{1.0f, 5, 5},
                          Case{1.5f, 10, 10}, Case{2, 10, 10}}) {
        EXPECT_NEAR(AnimatorPose::Sample(*controller, smooth, c.t).x, c.smooth, 1e-4f) << c.t;
        EXPECT_NEAR(AnimatorPose::Sample(*controller, linear, c.t).x, c.linear, 1e-4f) << c.t;
    }
}

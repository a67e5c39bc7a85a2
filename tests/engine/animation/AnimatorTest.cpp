/*
 * Runs an Animator on a scene node through whole runtime frames and checks what reaches the node's
 * other components. A frame advances the playback by scaled time; clip events then go to the
 * receivers on the same node and state changes to the registered behaviours, which write to one
 * shared log that Frame returns and empties. Some receivers and behaviours call back into the
 * animator or destroy its node while being called. The last test covers templates that name a
 * controller file and share the loaded controller.
 */
#include "engine/animation/Animator.h"

#include <gtest/gtest.h>

#include "engine/animation/AnimationComponents.h"
#include "engine/animation/AnimationEvents.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimatorControllerLibrary.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/TemplateLibrary.h"
#include "engine/runtime/Time.h"
#include "tests/engine/animation/AnimationFixture.h"
#include "tests/support/TempDir.h"

using namespace engine;
using Log_ = std::vector<std::string>;

namespace {

// Shared by the components and behaviours here, so the order of entries is the order of the calls.
// SetUp clears it to keep tests apart.
Log_ g_log;

// Receivers get a hash, not text. A name missing from this list, such as Attack's End, shows up as
// "?".
std::string EventName(NameHash h) {
    if (h == AnimationEvents::OnAnimationHit) return "Hit";
    if (h == AnimationEvents::OnAnimationFinished) return "Finished";
    if (h == HashName("A")) return "A";
    if (h == HashName("B")) return "B";
    if (h == HashName("C")) return "C";
    return "?";
}

struct Receiver : Component, IAnimationEventReceiver {
    std::string tag;
    explicit Receiver(std::string t) : tag(std::move(t)) {}
    void OnAnimationEvent(NameHash name) override { g_log.push_back(tag + " " + EventName(name)); }
};

// The tag must be the name of the state the hook is registered for. On entry it is hashed and
// compared with the info passed in, and a mismatch is written to the log, where it fails the
// comparison.
struct Hooks : IStateBehaviour {
    std::string tag;
    explicit Hooks(std::string t) : tag(std::move(t)) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo& s) override {
        g_log.push_back("enter " + tag + (s.IsName(HashName(tag)) ? "" : " (wrong info)"));
    }
    void OnStateExit(Animator&, const AnimatorStateInfo&) override { g_log.push_back("exit " + tag); }
};

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        // Position 1 is the Attack clip and its event 0 is Hit at 0.5 s, so the rename leaves the
        // times alone.
        nlohmann::json j = animtest::BaseController();
        // Melee-like clips: the attack lands with the game's hit event.
        j["clips"][1]["events"][0]["name"] = "OnAnimationHit";
        controller = AnimatorController::FromJson(j, "melee.json");
        animator = &node.AddComponent<Animator>();
        animator->SetController(controller);
    }
    // Returns the entries of this frame alone, since the log is swapped for an empty one.
    Log_ Frame(float dt = 1.0f / 60.0f) {
        rt.Step(dt);
        return std::exchange(g_log, {});
    }

    // Initialised top to bottom, with each of the first three needing the one before. The node
    // owns the animator that the pointer refers to.
    Runtime rt;
    Scene& scene = rt.Scenes().CreateScene("Test");
    Node& node = scene.CreateNode("Unit");
    std::shared_ptr<const AnimatorController> controller;
    Animator* animator = nullptr;
};

}  // namespace

TEST_F(AnimatorTest, ClipEventsReachEveryReceiverOnTheNodeOnceInOrder) {
    node.AddComponent<Receiver>("r1");
    node.AddComponent<Receiver>("r2");
    // Sits on another node, so its tag must not appear in the lists below.
    scene.CreateNode("Other").AddComponent<Receiver>("other");
    // One long frame spans a whole loop and more: each event once per pass, in time order.
    EXPECT_EQ(Frame(1.5f),
              (Log_{"r1 A", "r2 A", "r1 B", "r2 B", "r1 C", "r2 C", "r1 A", "r2 A", "r1 B", "r2 B"}));
    // Idle has played for 1.5 s, so 0.2 s more lands on C of the second pass, at 1.7 s.
    EXPECT_EQ(Frame(0.2f), (Log_{"r1 C", "r2 C"}));
}

TEST_F(AnimatorTest, FollowsScaledTimeAndFreezesWhenDisabled) {
    node.AddComponent<Receiver>("r");
    Frame(0.25f);
    EXPECT_NEAR(animator->NormalizedTime(), 0.25f, 1e-6f);
    // Half speed turns the 0.5 s frame into 0.25 s, which brings the clip from 0.25 to 0.5.
    Time::SetTimeScale(0.5f);
    Frame(0.5f);
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-6f);
    Time::SetTimeScale(1);

    animator->SetEnabled(false);
    // Asked for while disabled: the request is neither applied nor lost, and it waits through both
    // freezes below.
    animator->CrossFade(HashName("Walk"), 0);
    EXPECT_EQ(Frame(2.0f), Log_{});
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-6f);
    EXPECT_TRUE(animator->CurrentStateInfo().IsName(HashName("Idle")));
    // Made inactive before the animator is enabled again, so no frame runs with both on.
    node.SetActive(false);
    animator->SetEnabled(true);
    Frame(2.0f);
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-6f) << "an inactive node freezes it too";

    node.SetActive(true);
    Frame(0.1f);  // the held cross-fade applies now
    EXPECT_EQ(animator->CurrentStateHash(), HashName("Walk"));
}

TEST_F(AnimatorTest, StateHooksRunInOrderAndMayCrossFade) {
    animator->AddStateBehaviour<Hooks>(HashName("Idle"), "Idle");
    animator->AddStateBehaviour<Hooks>(HashName("Attack"), "Attack");
    EXPECT_EQ(Frame(), Log_{"enter Idle"});
    animator->SetBool(HashName("IsAttacking"), true);
    EXPECT_EQ(Frame(), (Log_{"exit Idle", "enter Attack"}));
    // Cleared first, because Idle would otherwise hand straight over to a new Attack. Attack has
    // already played one short frame, so the 1 s frame passes its end and leaves a little time for
    // Idle.
    animator->SetBool(HashName("IsAttacking"), false);
    EXPECT_EQ(Frame(1.0f), (Log_{"exit Attack", "enter Idle"}));

    // A behaviour that picks another state when its own starts, as the random-variant one does.
    struct Redirect : IStateBehaviour {
        void OnStateEnter(Animator& a, const AnimatorStateInfo&) override {
            // A fade requested from inside a hook waits for the next step. So the first frame
            // below still shows the fade into Walk, and the 0.2 s frame then ends that one and
            // completes the 0.1 s fade to Death.
            a.CrossFade(HashName("Death"), 0.1f);
        }
    };
    animator->AddStateBehaviour<Redirect>(HashName("Walk"));
    animator->SetFloat(HashName("MovementSpeed"), 1);
    Frame();
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_TRUE(animator->NextStateInfo().IsName(HashName("Walk")));
    Frame(0.2f);
    EXPECT_EQ(animator->CurrentStateHash(), HashName("Death"));
}

TEST_F(AnimatorTest, UnknownNamesChangeNothingAndAreLoggedOnce) {
    LogCapture capture;
    // Three identical mistakes must give a single message; the unknown state in the CrossFade is
    // reported separately.
    for (int i = 0; i < 3; ++i) animator->SetFloat(HashName("Speed"), 1);
    animator->CrossFade(HashName("Run"), 0.1f);
    EXPECT_EQ(capture.Count("float parameter"), 1u);
    EXPECT_EQ(capture.Count("state"), 1u);
    Frame();
    EXPECT_EQ(animator->CurrentStateHash(), HashName("Idle"));
}

TEST_F(AnimatorTest, AReceiverMayDestroyTheNodeAtOnce) {
    struct Killer : Component, IAnimationEventReceiver {
        void OnAnimationEvent(NameHash name) override {
            g_log.push_back(EventName(name));
            // Comes last because it destroys the node this component belongs to; nothing may touch
            // the component afterwards.
            DestroyImmediate(GetNode());
        }
    };
    node.AddComponent<Killer>();
    node.AddComponent<Receiver>("late");
    // Three seconds hold several loops of Idle's events, yet delivery stops inside the first A:
    // neither the second receiver nor the later events get through.
    EXPECT_EQ(Frame(3.0f), Log_{"A"}) << "nothing is delivered to a destroyed node";
    EXPECT_EQ(rt.Service<AnimationSystem>().Count(), 0u);
    // One more frame, to show that the system goes on without the destroyed animator. The
    // fixture's node and animator must not be used here.
    Frame(3.0f);
}

TEST_F(AnimatorTest, DeathClipFinishesOnceAndTheAnimatorCanFreezeItself) {
    // As the death animator does: on the finished event, switch the controller off.
    struct DeathAnimator : Component, IAnimationEventReceiver {
        int finished = 0;
        void OnAnimationEvent(NameHash name) override {
            if (name != AnimationEvents::OnAnimationFinished) return;
            ++finished;
            GetNode().GetComponent<Animator>()->SetEnabled(false);
        }
    };
    auto& death = node.AddComponent<DeathAnimator>();
    animator->SetBool(HashName("IsDead"), true);
    // 4 s of frames, about twice the length of the Death clip.
    for (int i = 0; i < 240; ++i) Frame();
    EXPECT_EQ(death.finished, 1);
    EXPECT_FALSE(animator->Enabled());
    // Disabling takes effect within the frame that reaches the end, and one frame is 1/60 s of a 2
    // s clip, about 0.008, hence the tolerance of 0.01. Left enabled, the time would run on past
    // 1.
    EXPECT_NEAR(animator->NormalizedTime(), 1.0f, 0.01f);  // frozen on the last pose
}

TEST(AnimatorContent, TemplatesNameTheirControllerFile) {
    Runtime rt;
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.Path() / "animation" / "melee.json", animtest::BaseController().dump());
    // Done before a template is added, since the template refers to the component by its type name
    // "Animator". The controller path in it is relative to the root set on the next line.
    RegisterAnimationComponents(ComponentRegistry::Instance());
    rt.Service<AnimatorControllerLibrary>().SetRoot(dir.Path().string());
    auto& lib = rt.Service<TemplateLibrary>();
    lib.Add(
        "unit",
        nlohmann::json::parse(
            R"({"name": "Unit", "components": [{"type": "Animator", "controller": "animation/melee.json"}]})"),
        "unit.json");
    Scene& scene = rt.Scenes().CreateScene("S");
    Node& a = lib.Instantiate("unit", scene, {}, Quaternion::Identity());
    Node& b = lib.Instantiate("unit", scene, {}, Quaternion::Identity());
    ASSERT_NE(a.GetComponent<Animator>()->Controller(), nullptr);
    // The same pointer in both: instances share one loaded controller, and each has its own
    // Animator.
    EXPECT_EQ(a.GetComponent<Animator>()->Controller(), b.GetComponent<Animator>()->Controller()) << "shared";

    // Valid JSON with a fault in its content: the state names a clip that the empty list can't
    // provide.
    testsupport::WriteFile(dir.Path() / "animation" / "bad.json",
                           R"({"clips": [], "states": [{"name": "X", "clip": "Y"}]})");
    // A broken controller fails the template when it is loaded, not at its first spawn.
    try {
        lib.Add("bad",
                nlohmann::json::parse(
                    R"({"components": [{"type": "Animator", "controller": "animation/bad.json"}]})"),
                "bad.json");
        ADD_FAILURE();
    } catch (const ContentError& e) {
        // The error names the controller file and the place in it, not the template "bad.json"
        // that referred to it.
        EXPECT_NE(std::string(e.what()).find("animation/bad.json: /states/0/clip: unknown clip"),
                  std::string::npos)
            << e.what();
    }
}

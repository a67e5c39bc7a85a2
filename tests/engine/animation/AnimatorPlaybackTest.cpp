#include "engine/animation/AnimatorPlayback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/engine/animation/AnimationFixture.h"

using engine::AnimatorController;
using engine::AnimatorPlayback;
using engine::HashName;
using Log = std::vector<std::string>;

namespace {

class PlaybackTest : public ::testing::Test {
protected:
    void Load(const nlohmann::json& j) {
        controller = AnimatorController::FromJson(j, "test.json");
        playback.SetController(controller);
        recorder = std::make_unique<animtest::Recorder>(*controller);
    }
    void SetUp() override { Load(animtest::BaseController()); }
    Log Step(float dt) {
        playback.Step(dt, *recorder);
        return recorder->Take();
    }
    // Runs `total` seconds in steps of `dt` (the last one shortened) and returns everything reported.
    Log Run(double total, float dt) {
        Log all;
        double done = 0;
        while (done < total) {
            float h = static_cast<float>(std::min<double>(dt, total - done));
            Log part = Step(h);
            all.insert(all.end(), part.begin(), part.end());
            done += h;
        }
        return all;
    }
    std::string Current() const {
        auto info = playback.CurrentState();
        return info.index < 0 ? "" : controller->States()[info.index].name;
    }

    std::shared_ptr<const AnimatorController> controller;
    AnimatorPlayback playback;
    std::unique_ptr<animtest::Recorder> recorder;
};

}  // namespace

TEST_F(PlaybackTest, LoopEventsFireOncePerPassWhateverTheStep) {
    // 10.5 s of a 1 s loop: A at 0..10 (11), B at 0.3..10.3 (11), C at 0.7..9.7 (10), always A B C order.
    Log expected{"enter Idle"};
    for (int k = 0; k <= 10; ++k) {
        expected.push_back("A");
        expected.push_back("B");
        if (k < 10) expected.push_back("C");
    }
    for (float dt : {1.0f / 60.0f, 0.1f, 0.3f, 0.7f, 1.0f, 2.5f, 3.3f, 25.0f}) {
        SCOPED_TRACE(dt);
        playback.Rebind();
        EXPECT_EQ(Run(10.5, dt), expected);
    }
}

TEST_F(PlaybackTest, OneShotClipEventsFireOnceAndTheEndEventFiresExactlyAtTheEnd) {
    playback.CrossFade(HashName("Death"), 0);
    EXPECT_EQ(Step(1.0f), (Log{"enter Idle", "exit Idle", "enter Death"}));
    // Landing exactly on the clip's end fires its end event in that step, and never again.
    EXPECT_EQ(Step(1.0f), Log{"OnAnimationFinished"});
    EXPECT_EQ(Run(5.0, 0.7f), Log{});
    EXPECT_GT(playback.CurrentState().normalizedTime, 1.0f);
}

TEST_F(PlaybackTest, ExitTimeTransitionStartsMidStepAndTheRestRunsInTheNextState) {
    Step(0);
    playback.SetBool(HashName("IsAttacking"), true);
    // Idle -> Attack at once; Attack plays its clip and leaves at its end; IsAttacking still holds,
    // so Idle (entered and left in no time, firing nothing) hands the rest, 0.5 s, to a new Attack.
    EXPECT_EQ(Step(1.5f), (Log{"exit Idle", "enter Attack", "Hit", "End", "exit Attack", "enter Idle",
                               "exit Idle", "enter Attack", "Hit"}));
    playback.SetBool(HashName("IsAttacking"), false);
    EXPECT_EQ(Step(0.6f), (Log{"End", "exit Attack", "enter Idle", "A"}));
    EXPECT_EQ(Current(), "Idle");
    EXPECT_NEAR(playback.CurrentState().normalizedTime, 0.1f, 1e-5f);
}

TEST_F(PlaybackTest, CrossFadeEndsInTheTargetAndOnlyTheTargetFiresEvents) {
    for (float dt : {0.05f, 0.25f, 1.0f}) {
        SCOPED_TRACE(dt);
        playback.Rebind();
        Step(0.2f);                                       // Idle, past A
        playback.SetFloat(HashName("MovementSpeed"), 1);  // keeps Walk once there
        playback.CrossFade(HashName("Walk"), 0.25f);
        EXPECT_FALSE(playback.IsInTransition());  // applied at the next step
        Log log = Run(0.5, dt);
        EXPECT_EQ(Current(), "Walk");
        EXPECT_FALSE(playback.IsInTransition());
        // Idle's B (at 0.3) and C fall inside the fade and are not fired; Walk steps at speed 2.
        EXPECT_EQ(std::count(log.begin(), log.end(), "B"), 0);
        ASSERT_GE(log.size(), 3u);
        EXPECT_EQ(log.front(), "enter Walk");
        EXPECT_EQ(std::count(log.begin(), log.end(), "exit Idle"), 1);
        // Walk: 0.5 s at speed 2 = 1 s of a 0.5 s clip: Step at 0.1 and 0.6 of clip time.
        EXPECT_EQ(std::count(log.begin(), log.end(), "Step"), 2);
    }
}

TEST_F(PlaybackTest, ReportsTheFadeWhileItRuns) {
    Step(0);
    playback.CrossFade(HashName("Walk"), 0.4f);
    Step(0.1f);
    EXPECT_TRUE(playback.IsInTransition());
    EXPECT_TRUE(playback.CurrentState().IsName(HashName("Idle")));
    EXPECT_TRUE(playback.NextState().IsName(HashName("Walk")));
    EXPECT_NEAR(playback.TransitionProgress(), 0.25f, 1e-6f);
    // A second fade during the first ends the first: Walk becomes current, then fades to Death.
    playback.CrossFade(HashName("Death"), 0.1f);
    EXPECT_EQ(Step(0.05f), (Log{"exit Idle", "enter Death"}));
    EXPECT_TRUE(playback.CurrentState().IsName(HashName("Walk")));
    EXPECT_EQ(Step(0.05f), Log{"exit Walk"});
    EXPECT_EQ(Current(), "Death");
}

TEST_F(PlaybackTest, TransitionsFollowBoolFloatAndTriggerParameters) {
    struct Case {
        const char* what;
        std::function<void(AnimatorPlayback&)> set;
        const char* state;
    };
    const Case cases[] = {
        {"float above threshold", [](auto& p) { p.SetFloat(HashName("MovementSpeed"), 0.5f); }, "Walk"},
        {"float at threshold stays", [](auto& p) { p.SetFloat(HashName("MovementSpeed"), 0.1f); }, "Idle"},
        {"bool true", [](auto& p) { p.SetBool(HashName("IsAttacking"), true); }, "Attack"},
        {"trigger", [](auto& p) { p.SetTrigger(HashName("Jump")); }, "Jump"},
        {"any state wins over own",
         [](auto& p) {
             p.SetBool(HashName("IsAttacking"), true);
             p.SetBool(HashName("IsDead"), true);
         },
         "Death"},
        {"wrong type changes nothing",
         [](auto& p) { EXPECT_FALSE(p.SetBool(HashName("MovementSpeed"), true)); }, "Idle"},
        {"unknown name changes nothing", [](auto& p) { EXPECT_FALSE(p.SetFloat(HashName("Speed"), 3)); },
         "Idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        playback.Rebind();
        Step(0.05f);
        c.set(playback);
        Step(0.3f);
        EXPECT_EQ(Current(), c.state);
    }
}

TEST_F(PlaybackTest, TriggerIsUsedUpAndFloatReturnsToIdle) {
    Step(0);
    playback.SetTrigger(HashName("Jump"));
    Step(0.01f);
    EXPECT_EQ(Current(), "Jump");
    EXPECT_FALSE(playback.GetBool(HashName("Jump")));
    Step(0.5f);  // Jump's exit time: back in Idle, and no trigger left to jump again
    EXPECT_EQ(Current(), "Idle");

    playback.SetFloat(HashName("MovementSpeed"), 1);
    Step(0.5f);
    EXPECT_EQ(Current(), "Walk");
    playback.SetFloat(HashName("MovementSpeed"), 0);
    Step(0.5f);
    EXPECT_EQ(Current(), "Idle");
    EXPECT_FLOAT_EQ(playback.GetFloat(HashName("MovementSpeed")), 0);
}

TEST_F(PlaybackTest, AnyStateDoesNotRestartItsOwnTarget) {
    Step(0);
    playback.SetBool(HashName("IsDead"), true);
    Log log = Run(3.0, 0.25f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "enter Death"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnAnimationFinished"), 1);
}

TEST_F(PlaybackTest, ZeroTimeStepsAndBadStepsAdvanceNothing) {
    EXPECT_EQ(Step(0), (Log{"enter Idle", "A"}));
    EXPECT_EQ(Step(0), Log{});
    EXPECT_EQ(Step(-1.0f), Log{});
    EXPECT_EQ(Step(std::nanf("")), Log{});
    EXPECT_FLOAT_EQ(playback.CurrentState().normalizedTime, 0);
    EXPECT_FALSE(playback.CrossFade(HashName("Nowhere"), 0.1f));
}

TEST_F(PlaybackTest, SpeedParameterScalesTheClip) {
    nlohmann::json j = animtest::BaseController();
    j["states"][0]["speedParameter"] = "MovementSpeed";
    j["states"][0]["transitions"].erase(1);  // keep Idle while the speed changes
    Load(j);
    playback.SetFloat(HashName("MovementSpeed"), 2.0f);
    Log log = Run(1.0, 0.1f);  // two loops of Idle
    EXPECT_EQ(std::count(log.begin(), log.end(), "A"), 3);
    playback.SetFloat(HashName("MovementSpeed"), -1.0f);  // no reverse play: frozen
    EXPECT_EQ(Run(1.0, 0.1f), Log{});
}

TEST_F(PlaybackTest, AZeroLengthTransitionLoopCannotHangAStep) {
    nlohmann::json j = animtest::BaseController();
    j["states"][3]["transitions"] = {{{"to", "Jump"}, {"exitTime", 0.0}}};  // Jump -> Jump, at once, forever
    Load(j);
    Step(0);
    playback.SetTrigger(HashName("Jump"));
    Log log = Step(0.1f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "enter Jump"), AnimatorPlayback::kMaxSwitchesPerStep);
    EXPECT_EQ(Current(), "Jump");
}

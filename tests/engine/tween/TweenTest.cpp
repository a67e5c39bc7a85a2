/*
 * Exercises single float tweens on a hand-stepped manager: loops, callbacks, start values, and
 * what handles do while a tween lives and after it is gone. Value from the fixture makes linear
 * tweens, so expected numbers are plain fractions of the duration. Control calls such as Complete,
 * Restart or Kill act at once, between frames, and their log entries carry the time of the last
 * Step. Tests that look at callbacks compare the whole log, so an extra or repeated call fails
 * them as well.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using tweentest::TweenFixture;

namespace {
class TweenTest : public TweenFixture {
protected:
    float v = 0;
};
}  // namespace

TEST_F(TweenTest, LoopTypesRepeatAsNamed) {
    struct Case {
        LoopType type;
        float values[4];  // after 0.25, 0.5, 0.75 and 1 s of a 0.5 s tween 0 -> 1, two loops
    };
    const Case cases[] = {
        {LoopType::Restart, {0.5f, 1, 0.5f, 1}},
        {LoopType::Yoyo, {0.5f, 1, 0.5f, 0}},
        {LoopType::Incremental, {0.5f, 1, 1.5f, 2}},
    };
    // All cases share one v, so it goes back to 0 before each tween is made; otherwise the next
    // tween would start from the last case's end value.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        v = 0;
        int steps = 0, completes = 0;
        Tween t = Value(v, 1, 0.5f).SetLoops(2, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
            ++completes;
        });
        for (float expected : c.values) {
            Step(0.25);
            EXPECT_FLOAT_EQ(v, expected);
        }
        // The end of the last loop counts as a step too, while OnComplete comes once for the whole
        // tween.
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, InfiniteLoopsCompleteAtTheEndOfTheCurrentLoop) {
    Tween t = Value(v, 1, 0.5f, "t").SetLoops(-1);
    Step(0.75);
    EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_EQ(t.CompletedLoops(), 1);
    // An endless tween has no final end to jump to, so it finishes the loop it is in: from halfway
    // through the second loop v goes to 1.
    t.Complete();
    EXPECT_FLOAT_EQ(v, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(log.back(), "t complete@750");
}

TEST_F(TweenTest, CallbacksComeInLifeOrder) {
    Tween t = Value(v, 1, 0.5f)
                  .SetLoops(2)
                  .OnStart(Note("start"))
                  .OnUpdate([&] { log.push_back("update"); })
                  .OnStepComplete(Note("step"))
                  .OnComplete(Note("complete"))
                  .OnKill(Note("kill"));
    Step(0.5);
    // Overshoots the end at 1.0 s. The frame still reports in order: update, step, complete, and
    // then kill, because a completed tween is removed by default.
    Step(0.6);
    EXPECT_EQ(log, (std::vector<std::string>{"start@500", "update", "step@500", "update", "step@1100",
                                             "complete@1100", "kill@1100"}));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillCompleteAndKillWithComplete) {
    // The actions are lambdas without captures, so they convert to plain function pointers and the
    // cases fit in a table.
    struct Case {
        const char* name;
        void (*act)(const Tween&);
        float value;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"kill", [](const Tween& t) { t.Kill(); }, 0.25f, {"kill@250"}},
        {"kill completing", [](const Tween& t) { t.Kill(true); }, 1, {"complete@250", "kill@250"}},
        {"complete", [](const Tween& t) { t.Complete(); }, 1, {"complete@250", "kill@250"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        v = 0;
        // Winding the clock back lets all cases expect the same stamp of 250.
        now = 0;
        log.clear();
        Tween t = Value(v, 1, 1).OnComplete(Note("complete")).OnKill(Note("kill"));
        Step(0.25);
        c.act(t);
        EXPECT_FLOAT_EQ(v, c.value);
        EXPECT_FALSE(t.IsActive());
        // A further second shows that the dead tween neither writes v nor logs anything.
        Step(1);
        EXPECT_FLOAT_EQ(v, c.value);
        EXPECT_EQ(log, c.log);
        t.Kill();  // a dead handle is a no-op
    }
}

TEST_F(TweenTest, PausePlayAndRestart) {
    Tween t = Value(v, 1, 1, "t");
    Step(0.25);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    // Paused time does not count: after Play the tween goes on from 0.25 and reaches 0.5 a quarter
    // second later.
    Step(0.5);
    EXPECT_FLOAT_EQ(v, 0.25f);
    t.Play();
    Step(0.25);
    EXPECT_FLOAT_EQ(v, 0.5f);
    t.Restart();
    EXPECT_FLOAT_EQ(v, 0);
    EXPECT_TRUE(t.IsPlaying());
    Step(0.25);
    EXPECT_FLOAT_EQ(v, 0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"t start@250"}));  // OnStart once per life
}

TEST_F(TweenTest, DelayReadsTheStartValueWhenItEnds) {
    Tween t = Value(v, 1, 0.5f, "t").SetDelay(0.25f);
    Step(0.125);
    v = 0.5f;  // changed during the delay: the tween starts from here
    // The delay ends exactly here. The start value 0.5 is read now, so 0.25 s later v is halfway
    // from 0.5 to 1, at 0.75, and Elapsed leaves the delay out.
    Step(0.125);
    EXPECT_FLOAT_EQ(v, 0.5f);
    Step(0.25);
    EXPECT_FLOAT_EQ(v, 0.75f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"t start@250"}));
}

TEST_F(TweenTest, FromAndRelative) {
    float w = 10, x = 10;
    Value(v, 1, 0.5f).From();
    EXPECT_FLOAT_EQ(v, 1);  // jumps at once
    Value(w, 5, 0.5f).SetRelative();
    // Both numbers count from the current 10: the end is 10 + 0 and the start 10 + 5, so the
    // midpoint is 12.5.
    Value(x, 0, 0.5f).SetRelative().From(5.0f);  // from 15 back to 10
    EXPECT_FLOAT_EQ(x, 15);
    Step(0.25);
    EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_FLOAT_EQ(w, 12.5f);
    EXPECT_FLOAT_EQ(x, 12.5f);
    Step(0.25);
    EXPECT_FLOAT_EQ(v, 0);
    EXPECT_FLOAT_EQ(w, 15);
    EXPECT_FLOAT_EQ(x, 10);
}

TEST_F(TweenTest, HandlesOfRecycledTweensStayDead) {
    Tween old = Value(v, 1, 0.1f);
    Step(0.2);
    EXPECT_FALSE(old.IsActive());
    float w = 0;
    Tween fresh = Value(w, 1, 1);  // takes the freed record
    // The record is reused under the same index, so the index alone cannot tell the handles apart,
    // yet calls through the old one must not touch the new tween.
    EXPECT_EQ(fresh.Id().index, old.Id().index);
    old.Kill();
    old.Pause();
    EXPECT_TRUE(fresh.IsPlaying());
    Step(0.5);
    EXPECT_FLOAT_EQ(w, 0.5f);
    LogCapture capture;
    old.SetEase(Ease::OutBack);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no longer active"));
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweens) {
    float w = 0;
    // Both handles live outside the callback, which captures them by reference. It does not run
    // before Step, and by then first has been assigned.
    Tween second;
    Tween first = Value(v, 1, 0.25f).OnComplete([&] {
        second = Value(w, 1, 0.5f);
        first.Kill();         // killing itself from its own callback is fine
        tweens.Update(1, 1);  // refused: no update from inside an update
    });
    LogCapture capture;
    Step(0.25);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "inside a tween callback"));
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    EXPECT_EQ(w, 0);  // created during the update: moves from the next one
    // A quarter second of 0.5 s gives 0.5. Had the nested Update(1, 1) been carried out, w would
    // already be at 1.
    Step(0.25);
    EXPECT_FLOAT_EQ(w, 0.5f);
}

TEST_F(TweenTest, AutoKillOffKeepsACompletedTweenForRestart) {
    Tween t = Value(v, 1, 0.25f).SetAutoKill(false);
    Step(0.5);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    t.Restart();
    EXPECT_FLOAT_EQ(v, 0);
    Step(0.125);
    EXPECT_FLOAT_EQ(v, 0.5f);
    // With auto-kill off, completion does not free the tween; an explicit Kill does.
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, HandlesOutliveTheirManagerSafely) {
    Tween orphan;
    {
        // The manager ends with this block while the handle lives on. No update ever runs, so v
        // must stay 0 even after the late Complete.
        TweenManager local{TweenManager::Manual{}};
        orphan = local.To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
        EXPECT_TRUE(orphan.IsActive());
        EXPECT_FALSE(Tween(TweenId{}).IsActive());
    }
    EXPECT_FALSE(orphan.IsActive());
    orphan.Kill();
    orphan.Complete();
    EXPECT_EQ(v, 0);
}

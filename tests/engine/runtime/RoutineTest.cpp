/*
 * Checks when routines, coroutines started on a component, resume and what ends them. Each routine
 * below records its progress in a log or counter that it takes by reference, and the tests advance
 * frames and compare. A routine runs up to its first wait inside StartRoutine and afterwards only
 * from the frame loop, so counts start at 1 before any frame has run. The coroutine keeps those
 * references while it is suspended, so what they refer to must outlive it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/RoutineScheduler.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"

using namespace engine;

namespace {

// Has no behaviour of its own; it serves as the owner whose deactivation or destruction must end
// the routines started on it.
struct Host : Component {};

class RoutineTest : public ::testing::Test {
protected:
    Runtime rt;
    Scene& scene = rt.Scenes().CreateScene("Test");
    // Each member here is made from the one before it, so their order of declaration matters.
    Node& node = scene.CreateNode("Host");
    Host& host = node.AddComponent<Host>();
    std::vector<std::string> log;
};

Routine Steps(std::vector<std::string>& log) {
    log.push_back("begin");
    co_await Wait::NextFrame();
    log.push_back("frame " + std::to_string(Time::FrameCount()));
    co_await Wait::Seconds(0.5f);
    log.push_back("seconds at frame " + std::to_string(Time::FrameCount()));
    co_await Wait::EndOfFrame();
    log.push_back("end of frame");
}

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenResumesAtItsPoints) {
    host.StartRoutine(Steps(log));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    // 0.125 is exact in binary, so the wait that begins in frame 1 adds up to exactly 0.5 over
    // frames 2 to 5, with no rounding to shift the frame.
    rt.Run(1, 0.125f);  // frame 1
    EXPECT_EQ(log.back(), "frame 1");
    rt.Run(3, 0.125f);  // 0.375 s elapsed since the wait began: not yet
    EXPECT_EQ(log.size(), 2u);
    rt.Run(1, 0.125f);  // frame 5: 0.5 s, and the end of that same frame
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[2], "seconds at frame 5");
    EXPECT_EQ(log[3], "end of frame");
    EXPECT_EQ(rt.Routines().ActiveCount(), 0u);
}

Routine WaitFlag(bool& flag, std::vector<std::string>& log) {
    // The condition reads the caller's variable through the reference, so setting the flag in the
    // test is enough for a later frame to see it.
    co_await Wait::Until([&] { return flag; });
    log.push_back("until");
    co_await Wait::RealSeconds(0.2f);
    log.push_back("real");
}

TEST_F(RoutineTest, UntilAndRealSecondsKeepWorkingAtTimeScaleZero) {
    bool flag = false;
    Time::SetTimeScale(0);
    host.StartRoutine(WaitFlag(flag, log));
    rt.Run(3, 0.1f);
    EXPECT_TRUE(log.empty());
    flag = true;
    rt.Run(1, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"until"}));
    rt.Run(1, 0.1f);
    EXPECT_EQ(log.size(), 1u);
    // The wait starts in the frame that logged "until". One frame gives 0.1 s, too little; the
    // next reaches 0.2 s and one more leaves room for rounding.
    rt.Run(2, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"until", "real"}));
}

TEST_F(RoutineTest, ScaledSecondsNeverEndAtTimeScaleZero) {
    Time::SetTimeScale(0);
    host.StartRoutine(Steps(log));
    rt.Run(100, 0.1f);
    // The entries are "begin" and the frame line: waiting for the next frame does not depend on
    // scaled time, but the half second after it never passes.
    EXPECT_EQ(log.size(), 2u);
}

Routine Child(std::vector<std::string>& log) {
    log.push_back("child start");
    co_await Wait::NextFrame();
    log.push_back("child end");
}

Routine Parent(std::vector<std::string>& log) {
    // The child starts at once, inside the parent's own first run, and the parent goes on in the
    // same frame in which the child ends.
    co_await Child(log);
    log.push_back("parent after child");
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItEnds) {
    host.StartRoutine(Parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"child start"}));
    rt.Run(1, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"child start", "child end", "parent after child"}));
}

Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await Wait::NextFrame();
    }
}

TEST_F(RoutineTest, StoppedByDeactivationDestructionOrHandle) {
    int a = 0, b = 0;
    RoutineHandle h = host.StartRoutine(Forever(a));
    rt.Run(2, 0.1f);
    // One tick at the start plus one for each of the two frames.
    EXPECT_EQ(a, 3);
    host.StopRoutine(h);
    rt.Run(2, 0.1f);
    EXPECT_EQ(a, 3);

    host.StartRoutine(Forever(b));
    // Switched off before any frame has run, so b keeps the single tick from the start.
    node.SetActive(false);
    rt.Run(2, 0.1f);
    EXPECT_EQ(b, 1);
    node.SetActive(true);
    EXPECT_FALSE(host.StartRoutine(Routine()).index);  // an empty routine is refused quietly

    int c = 0;
    host.StartRoutine(Forever(c));
    // Frees the component as well, so neither node nor host may be used after this.
    DestroyImmediate(node);
    rt.Run(2, 0.1f);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(rt.Routines().ActiveCount(), 0u);
}

// Each owner's routines are chained apart; stopping one owner, one routine in the middle of a
// chain, or reusing freed slots must never reach another owner's routines.
TEST_F(RoutineTest, StoppingOneOwnerLeavesTheOthersRunning) {
    Host& other = scene.CreateNode("Other").AddComponent<Host>();
    int mine[3] = {}, theirs[3] = {};
    RoutineHandle middle;
    // Starting them in turns mixes the two owners' routines in the scheduler, so a stop that
    // followed neighbours instead of owners would hit the wrong ones.
    for (int i = 0; i < 3; ++i) {
        RoutineHandle h = host.StartRoutine(Forever(mine[i]));
        if (i == 1) middle = h;
        other.StartRoutine(Forever(theirs[i]));
    }
    host.StopRoutine(middle);
    rt.Step(0.1f);
    // Stopped before the first frame, so it has only its starting tick; the other two gain one
    // more before they are stopped as well.
    EXPECT_EQ(mine[1], 1);
    host.StopAllRoutines();
    rt.Step(0.1f);
    EXPECT_EQ(mine[0], 2);
    EXPECT_EQ(mine[2], 2);
    int later = 0;
    host.StartRoutine(Forever(later));  // takes a freed slot
    rt.Step(0.1f);
    // One tick at the start and one for each of three frames make 4, while the routine started
    // before the last frame has 2.
    for (int t : theirs) EXPECT_EQ(t, 4);
    EXPECT_EQ(later, 2);
    other.StopAllRoutines();
    // The one left is the routine counting in later, which belongs to host and ends with its node.
    EXPECT_EQ(rt.Routines().ActiveCount(), 1u);
    DestroyImmediate(node);
    EXPECT_EQ(rt.Routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, InvokeCallsAfterScaledDelay) {
    int calls = 0;
    host.Invoke([&] { ++calls; }, 0.25f);
    // Two frames reach 0.2 s, short of the 0.25 s delay; the third passes it at 0.3 s.
    rt.Run(2, 0.1f);
    EXPECT_EQ(calls, 0);
    rt.Run(1, 0.1f);
    EXPECT_EQ(calls, 1);
}

Routine SelfStop(RoutineScheduler& s, RoutineHandle& self, int& ticks) {
    ++ticks;
    co_await Wait::NextFrame();
    // The handle is read only after the first wait. The first run happens inside StartRoutine,
    // before its result has been assigned to self, so reading it earlier would find an empty
    // handle.
    s.Stop(self);  // stopping itself while running ends it at the next suspension
    ++ticks;
    co_await Wait::NextFrame();
    ++ticks;
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
    int ticks = 0;
    RoutineHandle self;
    self = host.StartRoutine(SelfStop(rt.Routines(), self, ticks));
    rt.Run(3, 0.1f);
    // The tick after Stop still counts, because the running code goes on to its next wait; the
    // third is never reached.
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(rt.Routines().IsRunning(self));
}

Routine Throws() {
    // Puts the throw into a later frame, so the error comes out of Step and not out of
    // StartRoutine.
    co_await Wait::NextFrame();
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, AnErrorInARoutineReachesTheFrameLoopAndEndsTheRoutine) {
    host.StartRoutine(Throws());
    EXPECT_THROW(rt.Step(0.1f), std::runtime_error);
    EXPECT_EQ(rt.Routines().ActiveCount(), 0u);
}

}  // namespace

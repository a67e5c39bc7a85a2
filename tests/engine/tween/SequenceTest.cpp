/*
 * Plays sequences of float tweens on a hand-stepped clock and checks when their children start,
 * end and call back. The tests build a timeline on the fixture's manager, advance it with Step,
 * then compare the target floats with known fractions and the shared log with an expected list. A
 * log stamp is the time of the frame that ran the callback, not its place on the timeline: an end
 * due at 0.8 s reads 875 when frames last 0.125 s. The order of the log entries therefore carries
 * as much meaning as their stamps.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using tweentest::TweenFixture;

namespace {

class SequenceTest : public TweenFixture {
protected:
    // Tween targets, written through references. They start at 0, so a linear tween to 1 shows its
    // own progress as a fraction unless a test sets another start value.
    float a = 0, b = 0, c = 0, d = 0;

    // A (0.5 s), then B (0.3 s) joined by C (0.3 s), a 0.2 s interval and a callback: 1 s in all.
    Sequence Build() {
        // On the timeline A covers 0 to 0.5, B and C 0.5 to 0.8, and the interval runs to 1.0,
        // where the callback sits without adding length.
        Sequence s = tweens.CreateSequence();
        s.Append(Value(a, 1, 0.5f, "A"))
            .Append(Value(b, 1, 0.3f, "B"))
            .Join(Value(c, 1, 0.3f, "C"))
            .AppendInterval(0.2f)
            .AppendCallback(Note("callback"))
            .OnComplete(Note("sequence complete"));
        return s;
    }
};

}  // namespace

TEST_F(SequenceTest, AppendJoinAndIntervalPlayAtTheirTimes) {
    Sequence s = Build();
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Step(0.125);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_EQ(b, 0);
    // 0.125 is exact in binary, so four frames add up to exactly 0.5. B has started by then but
    // has no time played yet, hence b is still 0.
    Step(0.125, 3);  // 0.5: A ends exactly
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    Step(0.125);  // 0.625
    EXPECT_NEAR(b, 0.125f / 0.3f, 1e-5f);
    EXPECT_NEAR(c, 0.125f / 0.3f, 1e-5f);
    Step(0.125, 2);  // 0.875: B and C ended at 0.8, the interval runs
    EXPECT_FLOAT_EQ(b, 1);
    // The trailing interval counts as part of the sequence and keeps it alive until 1.0, though no
    // child is moving.
    EXPECT_TRUE(s.IsActive());
    Step(0.125);  // 1.0
    EXPECT_FALSE(s.IsActive());
    // B and C start the moment A ends, in the same frame.
    EXPECT_EQ(log, (std::vector<std::string>{"A start@125", "A complete@500", "B start@500", "C start@500",
                                             "B complete@875", "C complete@875", "callback@1000",
                                             "sequence complete@1000"}));
}

TEST_F(SequenceTest, OneLongFrameFiresEverythingInTimeOrder) {
    Sequence s = Build();
    // Insert places things at absolute times and moves nothing else: D covers 0.1 to 0.2 and the
    // callback sits at 0.3, both while A is still running.
    s.Insert(0.1f, Value(d, 1, 0.1f, "D")).InsertCallback(0.3f, Note("at 0.3"));
    // One frame passes the whole timeline, yet the entries must come in timeline order: D
    // completes before A although A was added first.
    Step(5.0);
    EXPECT_EQ(log,
              (std::vector<std::string>{"A start@5000", "D start@5000", "D complete@5000", "at 0.3@5000",
                                        "A complete@5000", "B start@5000", "C start@5000", "B complete@5000",
                                        "C complete@5000", "callback@5000", "sequence complete@5000"}));
    EXPECT_EQ(a + b + c + d, 4.0f);
}

TEST_F(SequenceTest, PrependMovesEverythingLater) {
    Sequence s = tweens.CreateSequence();
    // Each prepend shifts what is already there. After the first, b covers 0 to 0.25 and a 0.25 to
    // 0.5; the interval then moves b to 0.25 to 0.5 and a to 0.5 to 0.75.
    s.Append(Value(a, 1, 0.25f)).Prepend(Value(b, 1, 0.25f)).PrependInterval(0.25f);
    EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
    Step(0.25);
    EXPECT_EQ(b, 0);
    Step(0.125);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(a, 0);
    // At 0.625 b has ended and a is 0.125 s into its 0.25 s, so it reads 0.5.
    Step(0.25);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(SequenceTest, NestedSequencesKeepTheirTimeline) {
    Sequence inner = tweens.CreateSequence();
    inner.Append(Value(a, 1, 0.25f, "X")).Append(Value(b, 1, 0.25f, "Y"));
    Sequence outer = tweens.CreateSequence();
    outer.Append(inner).Append(Value(c, 1, 0.25f, "Z"));
    EXPECT_FLOAT_EQ(outer.Duration(), 0.75f);
    // X ends at 0.25 and Y is halfway through 0.25 to 0.5. Z waits for the end of the whole inner
    // sequence at 0.5.
    Step(0.375);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(c, 0);
    EXPECT_TRUE(inner.IsActive());
    inner.Kill();  // refused: it belongs to the outer sequence
    EXPECT_TRUE(inner.IsActive());
    Step(1.0);
    EXPECT_FLOAT_EQ(c, 1);
    EXPECT_FALSE(inner.IsActive());
    EXPECT_EQ(log, (std::vector<std::string>{"X start@375", "X complete@375", "Y start@375",
                                             "Y complete@1375", "Z start@1375", "Z complete@1375"}));
}

TEST_F(SequenceTest, RestartLoopsBeginAgainFromTheFirstLoopsStartValues) {
    a = 5;
    int steps = 0;
    Sequence s = tweens.CreateSequence();
    // The zero-length tween puts a at 0 whenever a loop begins, so the second tween climbs from 0
    // and not from 5. OnStart fires once per life while a child's OnComplete fires in each loop,
    // which is why the log has one "snap start" and two "snap complete".
    s.Append(Value(a, 0, 0, "snap")).Append(Value(a, 1, 0.5f)).SetLoops(2).OnStepComplete([&] { ++steps; });
    Step(0.25);
    EXPECT_FLOAT_EQ(a, 0.5f);
    Step(0.25);
    EXPECT_FLOAT_EQ(a, 1);
    Step(0.25);  // second loop: snapped to 0 again, halfway up
    EXPECT_FLOAT_EQ(a, 0.5f);
    Step(0.25);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"snap start@250", "snap complete@250", "snap complete@750"}));
}

TEST_F(SequenceTest, YoyoAndEasedSequencesMapTheirTimeline) {
    Sequence yoyo = tweens.CreateSequence();
    // The second loop runs backwards: a is 1 at 0.5 s, 0.5 at 0.75 s and 0 at 1 s.
    yoyo.Append(Value(a, 1, 0.5f)).SetLoops(2, LoopType::Yoyo);
    Sequence eased = tweens.CreateSequence();
    // The ease bends the sequence's own time. Halfway through, InQuad gives 0.5 * 0.5 = 0.25, and
    // the linear child shows that value.
    eased.Append(Value(b, 1, 1.0f)).SetEase(Ease::InQuad);
    Step(0.5);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 0.25f);
    Step(0.25);
    EXPECT_FLOAT_EQ(a, 0.5f);
    Step(0.25);
    EXPECT_FLOAT_EQ(a, 0);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_FALSE(yoyo.IsActive());
}

TEST_F(SequenceTest, KillingTheSequenceFromAChildCallbackStopsTheSweep) {
    Sequence s = Build();
    s.OnKill(Note("sequence killed"));
    // Prepended below, this tween completes 0.1 s into the timeline, before A begins. The kill
    // must stop the rest of the 5 s frame, so neither a child's start nor "sequence complete"
    // reaches the log.
    Tween first = Value(d, 1, 0.1f).OnComplete([&] { s.Kill(); });
    s.Prepend(first);
    Step(5.0);
    EXPECT_EQ(log, (std::vector<std::string>{"sequence killed@5000"}));
    EXPECT_EQ(a, 0);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(first.IsActive());
}

TEST_F(SequenceTest, ASequenceThatStartedOrATweenThatRunsCannotBeAdded) {
    Tween running = Value(a, 1, 1);
    // One frame is enough to start the tween, after which a sequence refuses it.
    Step(0.1);
    Sequence s = tweens.CreateSequence();
    LogCapture capture;
    s.Append(running);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "already started cannot join"));
    s.Append(Value(b, 1, 0.2f));
    Step(0.1);
    s.Append(Value(c, 1, 0.2f));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "cannot change once it has started"));
    // Only b's 0.2 s counts; neither refused tween added any length.
    EXPECT_FLOAT_EQ(s.Duration(), 0.2f);
    Step(1.0);
    EXPECT_FLOAT_EQ(a, 1);  // still ran on its own
    EXPECT_FLOAT_EQ(b, 1);
}

TEST_F(SequenceTest, RestartReplaysFromTheStartValuesAndFiresAgain) {
    a = 2;
    Sequence s = tweens.CreateSequence();
    s.Append(Value(a, 1, 0.5f)).AppendCallback(Note("half")).Append(Value(b, 1, 0.5f, "B"));
    Step(0.75);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 0.5f);
    // The restart takes effect at once, without a frame: both floats are back at their start
    // values before the next Step.
    s.Restart();
    EXPECT_FLOAT_EQ(a, 2);  // the start value read when A first started
    EXPECT_FLOAT_EQ(b, 0);
    Step(0.25);
    EXPECT_FLOAT_EQ(a, 1.5f);
    Step(0.5);
    // The restarted timeline passes 0.5 in the frame at 1.5 s, so "half" fires again. B runs again
    // too, but its OnStart does not repeat.
    EXPECT_EQ(log, (std::vector<std::string>{"half@750", "B start@750", "half@1500"}));
    EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST_F(SequenceTest, RestartFromItsOwnCompletionLoopsIt) {
    Sequence s = tweens.CreateSequence();
    int completions = 0;
    s.Append(Value(a, 1, 0.25f)).OnComplete([&] {
        // The counter ends the cycle: the first completion restarts the sequence instead of
        // letting it die, the second lets it go.
        if (++completions == 1) s.Restart();
    });
    Step(0.25);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(a, 0);
    Step(0.125);
    EXPECT_FLOAT_EQ(a, 0.5f);
    Step(0.125);
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(s.IsActive());
}

// The top-level list skips its sweep on quiet frames; a sequence built in a callback must still
// take its tweens off it by the end of that update.
TEST_F(SequenceTest, ASequenceBuiltInACallbackTakesItsTweensOffTheTopLevel) {
    // OnUpdate runs in each frame of the long tween; the flag keeps it to a single sequence.
    bool built = false;
    Value(a, 1, 10).OnUpdate([&] {
        if (built) return;
        built = true;
        tweens.CreateSequence().Append(Value(b, 1, 0.5f));
    });
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    Step(0.1);
    EXPECT_EQ(tweens.ActiveCount(), 2u);  // the first tween and the sequence, not its child
    // Five more frames give b its 0.5 s and end the sequence, leaving only the 10 s tween on the
    // list.
    Step(0.1, 5);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_EQ(tweens.ActiveCount(), 1u);
}

/*
 * Checks the rules by which PointerState turns raw events into held, down and up flags, at most
 * one transition per frame. Most tests write a script, let Play poll it into a fresh pointer and
 * compare the frames with a table; the flood and clamping tests feed events directly. Screen
 * supplies the limits for clamping and has its own test at the end. Screen size and console
 * logging are global state, so tests have to put them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/PointerState.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInputSource.h"

using namespace engine;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct Frame {
    // down and up mark only the frame in which held changes; held stays true from the press until
    // the release.
    bool held, down, up;
    Vector2 position;
};

// Plays `script` from frame 0 through `frames - 1` into a fresh pointer, one frame per poll.
std::vector<Frame> Play(ScriptedInputSource& script, int frames) {
    PointerState pointer;
    std::vector<Frame> out;
    for (int f = 0; f < frames; ++f) {
        // Has to come before the poll: it ends the previous frame's transition and lets a waiting
        // event take its turn, and what is fed afterwards belongs to the new frame.
        pointer.BeginFrame();
        script.Poll({f, f / 60.0}, pointer);
        out.push_back({pointer.Held(), pointer.Down(), pointer.Up(), pointer.Position()});
    }
    return out;
}

void ExpectFrames(const std::vector<Frame>& got, const std::vector<Frame>& want) {
    // A fatal failure returns from this helper only, which is enough to keep the loop from
    // indexing past the shorter list.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t f = 0; f < want.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        EXPECT_EQ(got[f].held, want[f].held);
        EXPECT_EQ(got[f].down, want[f].down);
        EXPECT_EQ(got[f].up, want[f].up);
        EXPECT_EQ(got[f].position, want[f].position);
    }
}

class PointerStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected positions assume the default 1080x1920, which another test may have
        // changed. The console is muted because some tests provoke warnings on purpose.
        Screen::Reset();
        Log::SetConsoleEnabled(false);
    }
    void TearDown() override { Log::SetConsoleEnabled(true); }
};

}  // namespace

TEST_F(PointerStateTest, PressDragReleaseAndTapsGiveOneTransitionPerFrame) {
    ScriptedInputSource s;
    s.Down(1, {100, 200});
    s.Move(2, {110, 210});
    s.Move(2, {120, 220});  // two moves in one frame: the last one wins
    s.Up(4, {130, 230});
    // A tap inside one frame: held for that frame, released on the next.
    s.Down(6, {300, 400});
    s.Up(6, {310, 410});
    // Release and press again in one frame: the press waits a frame, so it is seen as a new press.
    s.Down(8, {500, 600});
    s.Up(10, {500, 600});
    // Frame 10 applies the release and holds this press back. Frame 11 shows it as a new press at
    // 700,800, and the release in frame 12 then finds nothing waiting before it.
    s.Down(10, {700, 800});
    s.Up(12, {700, 800});
    // The row index is the frame number, and a frame without events repeats the last position. A
    // delayed event keeps its position with it: frame 6 still shows 300,400, and 310,410 appears
    // only with the release in frame 7.
    ExpectFrames(Play(s, 14), {
                                  {false, false, false, {0, 0}},
                                  {true, true, false, {100, 200}},
                                  {true, false, false, {120, 220}},
                                  {true, false, false, {120, 220}},
                                  {false, false, true, {130, 230}},
                                  {false, false, false, {130, 230}},
                                  {true, true, false, {300, 400}},
                                  {false, false, true, {310, 410}},
                                  {true, true, false, {500, 600}},
                                  {true, false, false, {500, 600}},
                                  {false, false, true, {500, 600}},
                                  {true, true, false, {700, 800}},
                                  {false, false, true, {700, 800}},
                                  {false, false, false, {700, 800}},
                              });
}

TEST_F(PointerStateTest, OddSequencesNeverBreakTheStateMachine) {
    LogCapture log;
    ScriptedInputSource s;
    s.Up(1, {50, 50});  // up without a press: ignored, position too
    s.Down(2, {10, 10});
    s.Down(3, {20, 20});    // second press while held: only a move
    s.Move(4, {kNaN, 5});   // non-finite move: dropped
    s.Up(5, {kNaN, kNaN});  // non-finite release still releases, where it was
    s.Down(6, {kNaN, 1});   // non-finite press: dropped, so the next up is unmatched
    s.Up(7, {1, 1});
    s.Down(8, {-40, 5000});  // outside the screen: clamped to its edges
    s.Move(9, {2000, -3});
    // Infinity is treated like NaN: the release counts, but the pointer stays at 1080,0, where the
    // clamped move left it.
    s.Up(10, {std::numeric_limits<float>::infinity(), 10});
    ExpectFrames(Play(s, 11), {
                                  {false, false, false, {0, 0}},
                                  {false, false, false, {0, 0}},
                                  {true, true, false, {10, 10}},
                                  {true, false, false, {20, 20}},
                                  {true, false, false, {20, 20}},
                                  {false, false, true, {20, 20}},
                                  {false, false, false, {20, 20}},
                                  {false, false, false, {20, 20}},
                                  {true, true, false, {0, 1920}},
                                  {true, false, false, {1080, 0}},
                                  {false, false, true, {1080, 0}},
                              });
    // The move in frame 4, the releases in 5 and 10 and the press in 6. The clamped positions are
    // finite and are not counted.
    EXPECT_EQ(log.Count("non-finite"), 4u);
}

TEST_F(PointerStateTest, AFloodOfEventsInOneFrameIsBoundedAndStaysConsistent) {
    LogCapture log;
    PointerState pointer;
    pointer.BeginFrame();
    // The first press takes effect at once and uses up this frame's transition. The 999 events
    // after it must wait, and those beyond kMaxDeferred are dropped with a warning.
    for (int i = 0; i < 1000; ++i)
        pointer.Feed({i % 2 == 0 ? PointerEventType::Down : PointerEventType::Up, {1, 1}});
    EXPECT_TRUE(pointer.Held());
    EXPECT_TRUE(pointer.Down());
    EXPECT_EQ(pointer.DeferredCount(), PointerState::kMaxDeferred);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "dropped"));
    // The backlog drains one transition per frame, alternating, and never leaves flags contradicting.
    bool lastHeld = true;
    // The 400 frames have to outlast the backlog at one transition per frame, so a kMaxDeferred
    // above 400 would need a longer loop.
    for (int f = 0; f < 400; ++f) {
        pointer.BeginFrame();
        EXPECT_FALSE(pointer.Down() && pointer.Up());
        // Down and up must agree exactly with the change of held since the previous frame, so
        // lastHeld may be updated only after both checks.
        EXPECT_EQ(pointer.Down(), !lastHeld && pointer.Held());
        EXPECT_EQ(pointer.Up(), lastHeld && !pointer.Held());
        lastHeld = pointer.Held();
    }
    EXPECT_EQ(pointer.DeferredCount(), 0u);
}

TEST_F(PointerStateTest, ClampingFollowsTheCurrentScreenSize) {
    ASSERT_TRUE(Screen::SetSize(800, 600));
    PointerState pointer;
    // 900,700 lies inside the default 1080x1920 and would pass unchanged there; only the new size
    // turns it into 800,600.
    pointer.Feed({PointerEventType::Move, {900, 700}});
    EXPECT_EQ(pointer.Position(), (Vector2{800, 600}));
    Screen::Reset();
}

// Does not use the fixture, so it resets the screen and switches the console off and on by itself.
TEST(Screen, SizeSettingIsValidated) {
    LogCapture log;
    Log::SetConsoleEnabled(false);
    Screen::Reset();
    EXPECT_EQ(Screen::Size(), Screen::kDefault);
    EXPECT_EQ(Screen::PixelRect(), (Rect{0, 0, 1080, 1920}));
    // One side below the allowed range, then one just above it. A refused size changes nothing, as
    // the comparison with the default shows.
    EXPECT_FALSE(Screen::SetSize(0, 100));
    EXPECT_FALSE(Screen::SetSize(100, Screen::kMaxSide + 1));
    EXPECT_EQ(Screen::Size(), Screen::kDefault);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused"));
    EXPECT_TRUE(Screen::SetSize(1920, 1080));
    EXPECT_EQ(Screen::Width(), 1920);
    Screen::Reset();
    Log::SetConsoleEnabled(true);

    struct Case {
        const char* text;
        std::optional<ScreenSize> want;
    };
    // Either case of the x is accepted. A missing side, zero, a third part, a sign, spaces or a
    // side that is too large gives nullopt instead of a partly read size.
    for (const Case& c : {Case{"1080x1920", ScreenSize{1080, 1920}}, Case{"640X480", ScreenSize{640, 480}},
                          Case{"x480", std::nullopt}, Case{"640x", std::nullopt}, Case{"0x480", std::nullopt},
                          Case{"640x480x2", std::nullopt}, Case{"-5x10", std::nullopt},
                          Case{"99999x10", std::nullopt}, Case{"12 x 10", std::nullopt}}) {
        EXPECT_EQ(Screen::ParseSize(c.text), c.want) << c.text;
    }
}

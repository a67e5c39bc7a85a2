/*
 * Tests ScriptedInputSource, a list of pointer events in time order with a play position that
 * moves forward as it is polled. A poll hands the sink the events that have become due by the
 * given frame or time, depending on the script's clock. The tests cover saving and loading, late
 * and equal times, and the errors for broken scripts. Collect stands in for the pointer, so the
 * raw events can be compared before any state rules apply.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/ScriptedInputSource.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// Collects what a poll hands out.
struct Collect : IPointerSink {
    // Grows across polls and is never cleared, so the sizes checked below are running totals.
    std::vector<PointerEvent> events;
    void Feed(const PointerEvent& e) override { events.push_back(e); }
};

ScriptedInputSource FromText(const std::string& text) {
    // The view refers into this local value, so it must stay alive until FromJson has returned.
    // The name given here is the one that starts the error messages.
    const nlohmann::json json = JsonView::Parse(text, "script.json");
    return ScriptedInputSource::FromJson(JsonView(json, "script.json"));
}

}  // namespace

TEST(ScriptedInputSource, SavedScriptLoadsBackTheSameAndReplaysTheSameEvents) {
    testsupport::TempDir dir;
    ScriptedInputSource script;
    script.SetRecordedScreen(ScreenSize{720, 1280});
    script.Down(3, {10.5f, 20.25f});
    script.Move(4, {11, 21});
    script.Up(9, {12, 22});
    script.Save(dir / "run.json");
    // The temporary file of the atomic write is gone.
    EXPECT_FALSE(std::filesystem::exists(dir / "run.json.tmp"));

    ScriptedInputSource loaded = ScriptedInputSource::Load(dir / "run.json");
    EXPECT_EQ(loaded.Clock(), ScriptClock::Frames);
    EXPECT_EQ(loaded.RecordedScreen(), (ScreenSize{720, 1280}));
    EXPECT_EQ(loaded.Events(), script.Events());

    Collect a, b;
    for (int f = 0; f < 12; ++f) {
        // The time stays 0 throughout: on the frames clock only the frame number decides what is
        // due. Twelve frames are enough to pass the last event, at frame 9.
        script.Poll({f, 0}, a);
        loaded.Poll({f, 0}, b);
    }
    EXPECT_EQ(a.events, b.events);
    EXPECT_EQ(a.events.size(), 3u);
    EXPECT_TRUE(loaded.Finished());
}

TEST(ScriptedInputSource, SecondsClockCatchesUpAndLateEventsAreNotSkipped) {
    ScriptedInputSource script = FromText(
        R"({"clock": "seconds", "events": [{"at": 0.5, "type": "down", "x": 1, "y": 2},
                                           {"at": 0.75, "type": "move", "x": 3, "y": 4},
                                           {"at": 2.0, "type": "up", "x": 5, "y": 6}]})");
    Collect out;
    // 0.4 s is before the first event at 0.5 s, so nothing is handed out and nothing is used up.
    script.Poll({0, 0.4}, out);
    EXPECT_TRUE(out.events.empty());
    script.Poll({1, 1.0}, out);  // a late poll hands out both due events, in order
    ASSERT_EQ(out.events.size(), 2u);
    EXPECT_EQ(out.events[0].type, PointerEventType::Down);
    EXPECT_EQ(out.events[1].position, (Vector2{3, 4}));
    // Added for a moment already played: goes out at the next poll, before the later up.
    script.Move(0.1, {9, 9});
    script.Poll({2, 1.1}, out);
    // Two events from before plus the late move; the release at 2.0 s is still waiting at 1.1 s.
    ASSERT_EQ(out.events.size(), 3u);
    EXPECT_EQ(out.events[2].position, (Vector2{9, 9}));
    // An event is due when its time is reached, not only once it has passed: 2.0 is handed out at
    // exactly 2.0.
    script.Poll({3, 2.0}, out);
    EXPECT_EQ(out.events.back().type, PointerEventType::Up);
    EXPECT_TRUE(script.Finished());
    // Only the play position goes back; the events stay, so the script can be played again.
    script.Rewind();
    EXPECT_FALSE(script.Finished());
}

TEST(ScriptedInputSource, EventsAtTheSameMomentKeepTheirOrder) {
    ScriptedInputSource script;
    // Added as up, down, move and expected as move, up, down: sorted by time, with ties in the
    // order they were added. Swapping the two at frame 5 would change the meaning, from a release
    // followed by a new press to a tap.
    script.Up(5, {0, 0});
    script.Down(5, {1, 1});
    script.Move(2, {2, 2});
    ASSERT_EQ(script.Size(), 3u);
    EXPECT_EQ(script.Events()[0].event.type, PointerEventType::Move);
    EXPECT_EQ(script.Events()[1].event.type, PointerEventType::Up);
    EXPECT_EQ(script.Events()[2].event.type, PointerEventType::Down);
}

TEST(ScriptedInputSource, BrokenScriptsNameTheFileAndThePath) {
    struct Case {
        const char* text;
        const char* message;
    };
    // What counts as a valid time depends on the clock: a frame must be a whole number from 0 up,
    // so 1.5 is refused, while seconds may be fractions but not negative. Order is checked against
    // the event before, so the error names the second event of the pair. An extra field such as z
    // is refused as well, not ignored.
    const Case cases[] = {
        {R"({"events": [{"at": 5, "type": "down", "x": 1, "y": 1}, {"at": 4, "type": "up", "x": 1, "y": 1}]})",
         "script.json: /events/1/at: events must be in time order"},
        {R"({"events": [{"at": 1, "type": "press", "x": 1, "y": 1}]})",
         "script.json: /events/0/type: expected"},
        {R"({"events": [{"at": -1, "type": "up", "x": 1, "y": 1}]})",
         "script.json: /events/0/at: expected an integer"},
        {R"({"events": [{"at": 1.5, "type": "up", "x": 1, "y": 1}]})",
         "script.json: /events/0/at: expected an integer"},
        {R"({"clock": "seconds", "events": [{"at": -0.5, "type": "up", "x": 1, "y": 1}]})",
         "script.json: /events/0/at: expected a time"},
        {R"({"events": [{"at": 1, "type": "up", "x": 1}]})", "script.json: /events/0/y: missing"},
        {R"({"events": [{"at": 1, "type": "up", "x": 1, "y": 1, "z": 0}]})", "script.json: /events/0"},
        {R"({"clock": "ticks", "events": []})", "script.json: /clock"},
        {R"({"screen": [0, 10], "events": []})", "script.json: /screen/0"},
        {R"({"events": {}})", "script.json: /events: expected an array"},
    };
    for (const Case& c : cases) {
        try {
            FromText(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ContentError& e) {
            // Only the start of some messages is given, so the wording after it can change without
            // breaking the case. Another exception type would escape the catch and fail the test.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(ScriptedInputSource, SavingIntoAMissingFolderFailsLoudlyAndLeavesNothing) {
    testsupport::TempDir dir;
    ScriptedInputSource script;
    script.Down(1, {1, 1});
    const std::string target = dir / "missing/run.json";
    EXPECT_THROW(script.Save(target), std::runtime_error);
    // Looks for the folder and not just the file: a failed save must not create the missing parent
    // or leave a temporary file in it.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

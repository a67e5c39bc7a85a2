/*
 * Runs scripted pointer input through a whole Runtime and checks what a component reads from Input
 * in its Update. RunScript installs a source, lets a watcher write one line per frame and returns
 * those lines, so two runs can be compared as plain lists of strings. It can also record the input
 * on the way, which the replay test saves, loads and plays again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Runtime.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// What gameplay code sees of the pointer, frame by frame, from its Update.
struct PointerWatcher : Component {
    // One entry per Update: the frame number, the flags that are set, then the position cut to
    // whole numbers. Frames count from 1, so seen[12] belongs to frame 13.
    std::vector<std::string> seen;
    void Update() override {
        const Vector2 p = Input::PointerPosition();
        seen.push_back(std::to_string(Time::FrameCount()) + (Input::GetPointerHeld() ? " held" : "") +
                       (Input::GetPointerDown() ? " down" : "") + (Input::GetPointerUp() ? " up" : "") + " " +
                       std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)));
    }
};

std::vector<std::string> RunScript(std::unique_ptr<IInputSource> source, int frames, bool record,
                                   ScriptedInputSource* recorded = nullptr) {
    Runtime rt;
    InputSystem& input = rt.Service<InputSystem>();
    input.SetSource(std::move(source));
    // Recording starts before the first frame, so the copy taken after the run covers all of it.
    if (record) input.StartRecording();
    auto& watcher = rt.Scenes().CreateScene("Test").CreateNode("W").AddComponent<PointerWatcher>();
    rt.Run(frames);
    if (recorded) *recorded = input.Recording();
    // Returned by copy, because the watcher is destroyed together with rt when this function ends.
    return watcher.seen;
}

}  // namespace

TEST(InputSystem, GameplaySeesTheScriptedPointerInTheFrameItHappens) {
    auto script = std::make_unique<ScriptedInputSource>();
    script->Down(2, {100, 200});
    script->Move(3, {150, 250});
    script->Up(4, {150, 250});
    script->Down(5, {10, 10});  // a tap inside one frame
    script->Up(5, {10, 10});
    const std::vector<std::string> seen = RunScript(std::move(script), 7, false);
    // Both events of the tap come in frame 5, yet gameplay sees the press in 5 and the release in
    // 6; otherwise held and up would fall in the same Update.
    EXPECT_EQ(seen, (std::vector<std::string>{"1 0,0", "2 held down 100,200", "3 held 150,250",
                                              "4 up 150,250", "5 held down 10,10", "6 up 10,10", "7 10,10"}));
}

TEST(InputSystem, ARecordedRunReplaysIdenticallyFromItsSavedScript) {
    testsupport::TempDir dir;
    auto live = std::make_unique<ScriptedInputSource>(ScriptClock::Seconds);
    live->Down(0.05, {300, 300});
    for (int i = 0; i < 10; ++i) live->Move(0.06 + i * 0.01, {300.0f + i * 7, 300.0f - i * 3});
    live->Up(0.21, {5000, -20});  // off screen: recorded raw, clamped the same way on replay
    ScriptedInputSource recorded;
    const std::vector<std::string> first = RunScript(std::move(live), 20, true, &recorded);
    // One press, ten moves and one release.
    EXPECT_EQ(recorded.Size(), 12u);
    EXPECT_EQ(recorded.RecordedScreen(), Screen::Size());
    recorded.Save(dir / "replay.json");

    auto replay = std::make_unique<ScriptedInputSource>(ScriptedInputSource::Load(dir / "replay.json"));
    EXPECT_EQ(RunScript(std::move(replay), 20, false), first);
    // At 60 frames a second, 0.21 s lies between frame 12 (0.2 s) and frame 13 (0.217 s), so the
    // release shows in 13. Its position 5000,-20 is clamped to 1080,0.
    EXPECT_EQ(first[12], "13 up 1080,0");
}

TEST(InputSystem, ANewRunStartsWithTheLastRunsPointerReleased) {
    auto script = std::make_unique<ScriptedInputSource>();
    // No release follows, so this run ends with the pointer still held.
    script->Down(1, {1, 1});
    RunScript(std::move(script), 2, false);
    Runtime rt;
    rt.Service<InputSystem>();
    // Checked before any frame has run, so the pointer must already be released when the new run
    // is set up.
    EXPECT_FALSE(Input::GetPointerHeld());
    rt.Run(1);  // no source: nothing happens
    EXPECT_FALSE(Input::GetPointerHeld());
    EXPECT_FALSE(Input::GetPointerDown());
}

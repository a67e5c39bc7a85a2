#pragma once
// A list of timed pointer events played back as input: tests, bots, the autoplayer and replays.
// The recorder builds one from what the player did and saves it; --replay loads it again.
//
// Script file (JSON):
//   {"clock": "frames",              // or "seconds" (unscaled time since start); default frames
//    "screen": [1080, 1920],         // optional: the screen it was recorded on
//    "events": [{"at": 10, "type": "down", "x": 540, "y": 300},
//               {"at": 11, "type": "move", "x": 560, "y": 320},
//               {"at": 30, "type": "up",   "x": 560, "y": 320}]}
// Events must be in time order; a frames script takes whole, non-negative frame numbers. An event
// is handed out at the first poll whose clock has reached its `at` (late polls catch up in order).
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "engine/input/IInputSource.h"
#include "engine/input/Screen.h"
#include "engine/storage/JsonView.h"

namespace engine {

enum class ScriptClock { Frames, Seconds };

struct TimedPointerEvent {
    double at = 0;  // frame number or seconds, by the script's clock
    PointerEvent event;
    bool operator==(const TimedPointerEvent&) const = default;
};

class ScriptedInputSource final : public IInputSource {
public:
    explicit ScriptedInputSource(ScriptClock clock = ScriptClock::Frames) : clock_(clock) {}

    ScriptClock Clock() const { return clock_; }
    // Adds an event; events at the same moment keep the order they were added in. An event whose
    // moment has already been played goes out at the next poll.
    void Add(double at, PointerEvent event);
    void Down(double at, Vector2 p) { Add(at, {PointerEventType::Down, p}); }
    void Move(double at, Vector2 p) { Add(at, {PointerEventType::Move, p}); }
    void Up(double at, Vector2 p) { Add(at, {PointerEventType::Up, p}); }

    const std::vector<TimedPointerEvent>& Events() const { return events_; }
    std::size_t Size() const { return events_.size(); }
    // True once every event has been handed out.
    bool Finished() const { return next_ >= events_.size(); }
    // Plays again from the first event.
    void Rewind() { next_ = 0; }

    std::optional<ScreenSize> RecordedScreen() const { return screen_; }
    void SetRecordedScreen(std::optional<ScreenSize> screen) { screen_ = screen; }

    void Poll(const InputClock& clock, IPointerSink& sink) override;

    // Reading fails with a ContentError naming the file and the JSON path of the fault.
    static ScriptedInputSource FromJson(const JsonView& json);
    static ScriptedInputSource Load(const std::string& file);
    nlohmann::json ToJson() const;
    // Writes the whole script or nothing (a temporary file renamed over the target); throws
    // std::runtime_error naming the file when it cannot be written.
    void Save(const std::string& file) const;

private:
    ScriptClock clock_;
    std::optional<ScreenSize> screen_;
    std::vector<TimedPointerEvent> events_;
    std::size_t next_ = 0;
};

}  // namespace engine

/*
 * Keeps a list of timed pointer events and hands them to a sink as the clock reaches them. next_
 * is the playback cursor: Poll moves it forward and Add does not insert before it. FromJson checks
 * a script while building it, and ToJson writes the same shape back, without the cursor, so a
 * half-played script is saved whole.
 */
#include "engine/input/ScriptedInputSource.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "engine/storage/WholeFile.h"

namespace engine {

void ScriptedInputSource::Add(double at, PointerEvent event) {
    // upper_bound lands after events with an equal time; lower_bound would put an up added for
    // frame 10 ahead of the down already there.
    auto pos = std::upper_bound(events_.begin(), events_.end(), at,
                                [](double t, const TimedPointerEvent& e) { return t < e.at; });
    // Never slip in behind the playback cursor: such an event would be skipped.
    pos = std::max(pos, events_.begin() + static_cast<std::ptrdiff_t>(next_));
    events_.insert(pos, {at, event});
}

void ScriptedInputSource::Poll(const InputClock& clock, IPointerSink& sink) {
    const double now = clock_ == ScriptClock::Frames ? static_cast<double>(clock.frame) : clock.time;
    while (next_ < events_.size() && events_[next_].at <= now) sink.Feed(events_[next_++].event);
}

ScriptedInputSource ScriptedInputSource::FromJson(const JsonView& json) {
    if (!json.IsObject()) json.Fail("expected an object");
    json.RequireOnly({"clock", "screen", "events"});
    ScriptClock clock = ScriptClock::Frames;
    if (auto c = json.Optional("clock"))
        clock = c->Enum({"frames", "seconds"}) == 0 ? ScriptClock::Frames : ScriptClock::Seconds;
    ScriptedInputSource script(clock);
    if (auto s = json.Optional("screen")) {
        if (!s->IsArray() || s->Size() != 2) s->Fail("expected [width, height]");
        // The size is only recorded here; the Screen in use is not changed.
        script.screen_ = ScreenSize{s->At(0).Int(1, Screen::kMaxSide), s->At(1).Int(1, Screen::kMaxSide)};
    }
    const JsonView events = json["events"];
    if (!events.IsArray()) events.Fail("expected an array");
    script.events_.reserve(events.Size());
    double last = 0;
    for (std::size_t i = 0; i < events.Size(); ++i) {
        const JsonView e = events.At(i);
        if (!e.IsObject()) e.Fail("expected an object");
        e.RequireOnly({"at", "type", "x", "y"});
        const JsonView atView = e["at"];
        double at = 0;
        if (clock == ScriptClock::Frames) {
            // A double holds every 32-bit int exactly, so ToJson can cast the frame number back
            // without loss.
            at = atView.Int(0, std::numeric_limits<int>::max());
        } else {
            at = atView.Double();
            // A NaN would slip through the order check below, because every ordered comparison
            // with it is false.
            if (!std::isfinite(at) || at < 0) atView.Fail("expected a time of 0 seconds or more");
        }
        // Equal times pass, so 10 after 10 is fine and 9 after 10 fails. Poll stops at the first
        // event that is not due, so one out of order would be held up by a later one in front of
        // it.
        if (at < last)
            atView.Fail("events must be in time order (" + std::to_string(at) + " comes after " +
                        std::to_string(last) + ")");
        last = at;
        const JsonView typeView = e["type"];
        auto type = ParsePointerEventType(typeView.String());
        if (!type) typeView.Fail("expected \"down\", \"move\" or \"up\"");
        // Appended directly, without Add's search, because the order check has shown that it
        // belongs at the end.
        script.events_.push_back({at, {*type, {e["x"].Float(), e["y"].Float()}}});
    }
    return script;
}

ScriptedInputSource ScriptedInputSource::Load(const std::string& file) {
    const nlohmann::json json = JsonView::LoadFile(file);
    return FromJson(JsonView(json, file));
}

nlohmann::json ScriptedInputSource::ToJson() const {
    nlohmann::json json;
    json["clock"] = clock_ == ScriptClock::Frames ? "frames" : "seconds";
    // The two numbers in braces become a JSON array, the form FromJson expects.
    if (screen_) json["screen"] = {screen_->width, screen_->height};
    nlohmann::json& list = json["events"] = nlohmann::json::array();
    for (const TimedPointerEvent& e : events_) {
        nlohmann::json item;
        if (clock_ == ScriptClock::Frames)
            item["at"] = static_cast<std::int64_t>(e.at);
        else
            item["at"] = e.at;
        item["type"] = std::string(PointerEventTypeName(e.event.type));
        item["x"] = e.event.position.x;
        item["y"] = e.event.position.y;
        list.push_back(std::move(item));
    }
    return json;
}

void ScriptedInputSource::Save(const std::string& file) const {
    WriteWholeFile(file, ToJson().dump(1), "input script");
}

}  // namespace engine

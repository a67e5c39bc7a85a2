// Scripted-input files (the pointer scripts tests and bots play). A script that reads must also
// write back to the same events.
#include <cstdlib>

#include "engine/core/Errors.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/storage/JsonView.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::SetUpOnce();
    nlohmann::json written;
    std::vector<engine::TimedPointerEvent> events;
    try {
        const nlohmann::json json = engine::JsonView::Parse(fuzzsupport::Text(data, size), "input.json");
        const auto script = engine::ScriptedInputSource::FromJson(engine::JsonView(json, "input.json"));
        written = script.ToJson();
        events = script.Events();
    } catch (const engine::ContentError&) {
        return 0;
    }
    // What a script writes it must read back, event for event (an error here escapes: a finding).
    const auto again = engine::ScriptedInputSource::FromJson(engine::JsonView(written, "written.json"));
    if (again.Events() != events) std::abort();
    return 0;
}

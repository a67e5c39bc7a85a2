// Scene files and templates (content/scenes, content/templates, level scenes and templates): the
// same bytes as a scene built without waking (what the program checks at boot) and as a template
// added to the library (which validates every node and component field).
#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/TemplateLibrary.h"
#include "engine/storage/JsonView.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::SetUpOnce();
    const std::string file = fuzzsupport::WriteScratch(data, size, "scene.json");
    engine::Runtime runtime;
    runtime.Scenes().SetBuildList({{"Fuzzed", file, nullptr}});
    try {
        runtime.Scenes().CheckScene(0);
    } catch (const engine::ContentError&) {
    }
    try {
        runtime.Service<engine::TemplateLibrary>().Add(
            "fuzzed", engine::JsonView::Parse(fuzzsupport::Text(data, size), file), file);
    } catch (const engine::ContentError&) {
    }
    return 0;
}

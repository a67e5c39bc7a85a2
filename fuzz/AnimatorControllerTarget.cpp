// Animation controllers (content/animation).
#include "engine/animation/AnimatorController.h"
#include "engine/core/Errors.h"
#include "engine/storage/JsonView.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::SetUpOnce();
    // Rejecting the input with a ContentError is an expected result. Another exception type
    // escapes, ends the process and is reported by the fuzzer as a crash.
    try {
        engine::AnimatorController::FromJson(
            engine::JsonView::Parse(fuzzsupport::Text(data, size), "controller.json"), "controller.json");
    } catch (const engine::ContentError&) {
    }
    return 0;
}

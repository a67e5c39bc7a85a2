// Particle effect definitions.
#include "engine/core/Errors.h"
#include "engine/effects/ParticleEffectDefinition.h"
#include "engine/storage/JsonView.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::SetUpOnce();
    try {
        // The parsed document sits in a local that lives until FromJson returns, so the view built
        // over it has its data for the whole read.
        const nlohmann::json json = engine::JsonView::Parse(fuzzsupport::Text(data, size), "effect.json");
        engine::ParticleEffectDefinition::FromJson(engine::JsonView(json, "effect.json"));
    } catch (const engine::ContentError&) {
    }
    return 0;
}

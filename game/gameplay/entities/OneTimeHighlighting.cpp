#include "game/gameplay/entities/OneTimeHighlighting.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenManager.h"

namespace Gameplay::Entities {

namespace {
constexpr engine::Color kOff = engine::Color::Black();
}

void OneTimeHighlighting::Awake() {
    // Each renderer gets a material of its own now, so a flash never lights up the shared one.
    materials.clear();
    for (const auto& r : renderers) {
        if (engine::Renderer* renderer = r.Get()) {
            renderer->GetMaterial();
            materials.push_back(r);
        }
    }
    tweens.reserve(materials.size());
}

void OneTimeHighlighting::Highlight() {
    KillTweens();
    auto& manager = engine::Tweens();
    const float half = data.Duration * 0.5f;
    for (const auto& r : materials) {
        engine::Renderer* renderer = r.Get();
        if (!renderer) continue;
        renderer->SetColor(engine::Material::kEmissionColor, kOff);
        auto get = [renderer] { return renderer->GetColor(engine::Material::kEmissionColor); };
        auto set = [renderer](engine::Color c) { renderer->SetColor(engine::Material::kEmissionColor, c); };
        engine::Sequence sequence = manager.CreateSequence();
        sequence.Append(manager.To(get, set, data.EmissionColor, half).SetTarget(*renderer))
            .Append(manager.To(get, set, kOff, half).SetTarget(*renderer))
            .SetTarget(*renderer)
            .OnKill([r] {
                if (engine::Renderer* alive = r.Get())
                    alive->SetColor(engine::Material::kEmissionColor, kOff);
            });
        tweens.push_back(sequence);
    }
}

void OneTimeHighlighting::KillTweens() {
    for (const engine::Sequence& s : tweens) s.Kill();
    tweens.clear();
}

void OneTimeHighlighting::OnDestroy() {
    KillTweens();
}

}  // namespace Gameplay::Entities

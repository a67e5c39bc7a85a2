#include "game/gameplay/entities/OneTimeHighlighting.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"

namespace Gameplay::Entities {

namespace {
constexpr engine::Color kOff = engine::Color::Black();
}

// Built ahead in a stock, the instance takes its materials now, so waking it does nothing.
void OneTimeHighlighting::OnPrepared() {
    TakeMaterials();
    prepared_ = true;
}

void OneTimeHighlighting::Awake() {
    if (!prepared_) TakeMaterials();
}

// Each renderer gets a material of its own, so a flash never lights up the shared one.
void OneTimeHighlighting::TakeMaterials() {
    materials.clear();
    materials.reserve(renderers.size());
    for (const auto& r : renderers) {
        if (engine::Renderer* renderer = r.Get()) {
            renderer->GetMaterial();
            materials.push_back(r);
        }
    }
}

// One tween drives every renderer: hits come by the hundred per second in a large fight, and a
// sequence per renderer cost each hit several tweens. Each half is eased as a tween of its own would
// be (the manager's default ease), so the flash looks as before.
void OneTimeHighlighting::Highlight() {
    tween_.Kill();
    SetEmission(kOff);
    if (materials.empty()) return;
    auto& manager = engine::Tweens();
    ease_ = manager.DefaultEase();
    const engine::Ref<OneTimeHighlighting> self(this);
    tween_ = manager
                 .To([] { return 0.0f; },
                     [self](float phase) {
                         if (const OneTimeHighlighting* flash = self.Get()) flash->ShowPhase(phase);
                     },
                     2.0f, data.Duration)
                 .SetEase(engine::Ease::Linear)
                 .SetTarget(*this)
                 .OnKill([self] {
                     if (const OneTimeHighlighting* flash = self.Get()) flash->SetEmission(kOff);
                 });
}

void OneTimeHighlighting::ShowPhase(float phase) const {
    const bool rising = phase <= 1.0f;
    const float t = engine::Evaluate(ease_, rising ? phase : phase - 1.0f);
    SetEmission(rising ? engine::Color::Lerp(kOff, data.EmissionColor, t)
                       : engine::Color::Lerp(data.EmissionColor, kOff, t));
}

void OneTimeHighlighting::SetEmission(engine::Color color) const {
    for (const auto& r : materials)
        if (engine::Renderer* renderer = r.Get()) renderer->SetColor(engine::Material::kEmissionColor, color);
}

void OneTimeHighlighting::OnDestroy() {
    tween_.Kill();
}

}  // namespace Gameplay::Entities

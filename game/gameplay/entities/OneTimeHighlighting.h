#pragma once
// The hit flash: the emission colour of every listed renderer's own material rises to the data's
// colour and falls back to black over the data's duration. A new hit restarts it.
#include <vector>

#include "engine/core/Color.h"
#include "engine/runtime/Component.h"
#include "engine/tween/Tween.h"

// Forward only: the renderer's header and the physics headers must not meet in one file.
namespace engine {
class Renderer;
}

namespace Gameplay::Entities {

struct OneTimeHighlightingData {
    float Duration = 0.2f;  // seconds, up and down together
    engine::Color EmissionColor = engine::Color::White();
};

class OneTimeHighlighting : public engine::Component {
public:
    void Highlight();

    void OnPrepared() override;
    void Awake() override;
    void OnDestroy() override;

    // Editor-set.
    OneTimeHighlightingData data;
    std::vector<engine::Ref<engine::Renderer>> renderers;

private:
    void TakeMaterials();
    void SetEmission(engine::Color color) const;
    // `phase` runs 0..2 over the flash: the rise over the first half, the fall over the second.
    void ShowPhase(float phase) const;

    std::vector<engine::Ref<engine::Renderer>> materials;  // renderers whose instance was taken
    bool prepared_ = false;                                // taken when the stock built it
    engine::Tween tween_;
    engine::Ease ease_ = engine::Ease::OutQuad;
};

}  // namespace Gameplay::Entities

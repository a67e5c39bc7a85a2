#pragma once
// The victory fireworks: plays and stops every particle effect under its node together.
//
// Content: {"name": "Fireworks", "components": [{"type": "Fireworks"}], "children": [<effects>]}
#include "engine/runtime/Component.h"
#include "game/infrastructure/services/IParticleEffect.h"

namespace Infrastructure {

class Fireworks : public engine::Component, public IParticleEffect {
public:
    bool IsPlaying() const override;
    void Play() override;
    void Stop() override;
};

}  // namespace Infrastructure

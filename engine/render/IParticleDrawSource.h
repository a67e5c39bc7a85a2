#pragma once
#include <span>

#include "engine/render/FrameData.h"

namespace engine {

// Where particles come from (the effects module's pools). The render system asks each registered
// source for its live sprites every drawn frame.
class IParticleDrawSource {
public:
    virtual ~IParticleDrawSource() = default;
    virtual std::span<const ParticleSprite> Sprites() const = 0;
};

}  // namespace engine

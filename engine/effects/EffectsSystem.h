#pragma once
// Simulates every enabled ParticleEffect once per frame, in FramePhase::Animation after the
// animators, with scaled time, and destroys the nodes of effects that asked to go once stopped.
// Owns the random stream effects draw their seeds from. A per-run service
// (Runtime::Service<EffectsSystem>()); allocation-free in steady state.
#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "engine/runtime/Runtime.h"

namespace engine {

class ParticleEffect;

class EffectsSystem : public RuntimeService {
public:
    static constexpr ServiceOrder kServiceOrder = ServiceOrder::Effects;  // see Runtime.h
    static constexpr int kHookOrder = 100;
    static constexpr std::uint64_t kDefaultSeed = 0x5eed0e11ec75ull;

    EffectsSystem();
    ~EffectsSystem() override;

    // Effects are cosmetic: their stream is their own, so they never shift the game's randomness.
    void SetSeed(std::uint64_t seed) { random_.Seed(seed); }
    std::uint64_t NextSeed() {
        return (static_cast<std::uint64_t>(random_.NextUInt()) << 32) | random_.NextUInt();
    }

    void Add(ParticleEffect& effect);
    void Remove(ParticleEffect& effect);
    // The enabled effects, for the renderer (no holes outside Update).
    const std::vector<ParticleEffect*>& Effects() const { return effects_; }

    void Update(float seconds);

private:
    std::vector<ParticleEffect*> effects_;
    Random random_{kDefaultSeed};
    bool updating_ = false;
    bool holes_ = false;
    HookToken hook_ = 0;
};

}  // namespace engine

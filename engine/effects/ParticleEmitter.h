#pragma once
// The CPU simulation of one particle effect over a fixed pool sized by its definition's
// maxParticles (allocated once, when the definition is set): emission by rate and bursts over
// cycles of `duration`, motion under gravity, colour and size over life. Deterministic for a seed.
// Particles live in world space; the renderer reads them through Particles().
//
// Play starts a cycle (a no-op while emitting); Stop ends emission and lets live particles finish
// (IsPlaying stays true until the last one dies) or clears them at once. A one-shot effect stops
// emitting by itself at the end of its cycle.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Vector3.h"
#include "engine/effects/ParticleEffectDefinition.h"

namespace engine {

struct Particle {
    Vector3 position;  // world units
    Vector3 velocity;  // world units per second
    float age = 0;     // seconds
    float lifetime = 1;
    float size = 0.1f;  // start size, world units
};

class ParticleEmitter {
public:
    ParticleEmitter() = default;
    explicit ParticleEmitter(std::shared_ptr<const ParticleEffectDefinition> definition,
                             std::uint64_t seed = 1) {
        SetDefinition(std::move(definition));
        Seed(seed);
    }

    // Stops, clears and sizes the pool for `definition`.
    void SetDefinition(std::shared_ptr<const ParticleEffectDefinition> definition);
    const ParticleEffectDefinition* Definition() const { return definition_.get(); }
    void Seed(std::uint64_t seed) { random_.Seed(seed); }

    void Play();
    void Stop(bool clear = false);
    void Clear();

    bool IsEmitting() const { return emitting_; }
    // Emitting, or particles still alive.
    bool IsPlaying() const { return emitting_ || count_ > 0; }
    // True once after the effect went from playing to not playing (read by self-destruction).
    bool TakeFinished() {
        bool f = finished_;
        finished_ = false;
        return f;
    }

    // Advances `seconds` (scaled); new particles start at `origin`, shaped around `rotation`'s up.
    void Step(float seconds, Vector3 origin, Quaternion rotation);

    std::span<const Particle> Particles() const { return {particles_.data(), count_}; }
    std::size_t Capacity() const { return particles_.size(); }
    // Particles that found the pool full since the last Play.
    std::uint64_t Dropped() const { return dropped_; }
    float CycleTime() const { return cycle_; }

    Color ColourOf(const Particle& p) const { return definition_->ColourAt(p.age / p.lifetime); }
    float SizeOf(const Particle& p) const;

private:
    void EmitOverCycleSpan(double from, double to, double stepEnd, double offset, Vector3 origin,
                           Quaternion rotation);
    void Emit(float age, Vector3 origin, Quaternion rotation);
    Vector3 Direction(Quaternion rotation);

    std::shared_ptr<const ParticleEffectDefinition> definition_;
    std::vector<Particle> particles_;  // capacity = maxParticles; live ones first
    std::size_t count_ = 0;
    Random random_;
    double cycle_ = 0;        // seconds into the current cycle
    double rateDebt_ = 0;     // fractional particles owed by the rate
    bool cycleStart_ = true;  // bursts exactly at cycle_ still due
    bool emitting_ = false;
    bool finished_ = false;
    std::uint64_t dropped_ = 0;
};

}  // namespace engine

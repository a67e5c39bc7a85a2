#pragma once
// A particle effect on a node, made from a template. Simulated by EffectsSystem in the frame's
// Animation phase (after animators) with scaled time, at the node's world position and rotation;
// frozen while disabled or inactive. With DestroyWhenStopped, the node is destroyed (at the end
// of that frame) once the effect has stopped and its last particle is gone.
#include <memory>
#include <span>

#include "engine/effects/ParticleEmitter.h"
#include "engine/runtime/Component.h"

namespace engine {

class EffectsSystem;

class ParticleEffect : public Component {
public:
    ParticleEffect() = default;
    ~ParticleEffect() override;

    void SetDefinition(std::shared_ptr<const ParticleEffectDefinition> definition);
    const ParticleEffectDefinition* Definition() const { return emitter_.Definition(); }

    // Play: starts emitting (a no-op while emitting); each play draws a fresh seed from the
    // run's effect random stream, so a run repeats exactly. Stop: no more emission; live
    // particles finish unless `clear`.
    void Play();
    void Stop(bool clear = false) { emitter_.Stop(clear); }
    void Clear() { emitter_.Clear(); }
    bool IsPlaying() const { return emitter_.IsPlaying(); }
    bool IsEmitting() const { return emitter_.IsEmitting(); }

    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    bool DestroyWhenStopped() const { return destroyWhenStopped_; }
    void SetDestroyWhenStopped(bool destroy) { destroyWhenStopped_ = destroy; }

    std::span<const Particle> Particles() const { return emitter_.Particles(); }
    const ParticleEmitter& Emitter() const { return emitter_; }

    // Called by EffectsSystem once per frame.
    void Simulate(float seconds);

    void OnPrepared() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class EffectsSystem;
    ParticleEmitter emitter_;
    bool playOnAwake_ = true;
    bool destroyWhenStopped_ = false;
    EffectsSystem* system_ = nullptr;
    int slot_ = -1;
};

}  // namespace engine

#include "engine/effects/ParticleEffect.h"

#include "engine/effects/EffectsSystem.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Runtime.h"

namespace engine {

ParticleEffect::~ParticleEffect() {
    if (system_ && slot_ >= 0) system_->Remove(*this);
}

void ParticleEffect::SetDefinition(std::shared_ptr<const ParticleEffectDefinition> definition) {
    emitter_.SetDefinition(std::move(definition));
}

void ParticleEffect::Play() {
    if (emitter_.IsEmitting()) return;
    emitter_.Seed(Runtime::Current().Service<EffectsSystem>().NextSeed());
    emitter_.Play();
}

// Built ahead of need: the run's effects system is made now if this is its first effect, so
// waking the instance does not make it.
void ParticleEffect::OnPrepared() {
    Runtime::Current().Service<EffectsSystem>();
}

void ParticleEffect::OnEnable() {
    system_ = &Runtime::Current().Service<EffectsSystem>();
    system_->Add(*this);
    if (playOnAwake_) Play();
}

void ParticleEffect::OnDisable() {
    if (system_) system_->Remove(*this);
}

void ParticleEffect::Simulate(float seconds) {
    Node& node = GetNode();
    // An idle emitter steps nothing. Most effects are idle (every fighter carries its death effect),
    // and their nodes' world placement, dirtied by fighters walking, is not worth computing.
    if (emitter_.IsPlaying()) emitter_.Step(seconds, node.Position(), node.Rotation());
    if (emitter_.TakeFinished() && destroyWhenStopped_ && !node.IsDestroying())
        Runtime::Current().Destroy(node);
}

}  // namespace engine

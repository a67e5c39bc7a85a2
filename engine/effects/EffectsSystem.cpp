/*
 * Keeps a dense list of effects and steps them in one pass per frame. Each effect holds its own
 * index in slot_, so adding and removing need no search. Removal during the pass leaves a null
 * that is compacted afterwards, which keeps the running loop's indices valid.
 */
#include "engine/effects/EffectsSystem.h"

#include "engine/effects/ParticleEffect.h"
#include "engine/runtime/Time.h"

namespace engine {

EffectsSystem::EffectsSystem() {
    effects_.reserve(128);  // a fight's worth (each fighter carries its death effect)
    if (Runtime::HasCurrent())
        hook_ = Runtime::Current().AddHook(
            FramePhase::Animation, [this] { Update(Time::DeltaTime()); }, kHookOrder);
}

EffectsSystem::~EffectsSystem() {
    // An effect that outlives the system must not call Remove on it.
    for (ParticleEffect* e : effects_)
        if (e) {
            e->system_ = nullptr;
            e->slot_ = -1;
        }
}

void EffectsSystem::Add(ParticleEffect& effect) {
    if (effect.slot_ >= 0) return;
    effect.slot_ = static_cast<int>(effects_.size());
    effects_.push_back(&effect);
}

void EffectsSystem::Remove(ParticleEffect& effect) {
    if (effect.slot_ < 0) return;
    auto slot = static_cast<std::size_t>(effect.slot_);
    effect.slot_ = -1;
    if (updating_) {
        effects_[slot] = nullptr;
        holes_ = true;
        return;
    }
    // Effects do not depend on each other's order: swap the last one into the gap.
    effects_[slot] = effects_.back();
    effects_.pop_back();
    // Removing slot 0 of 3 moves slot 2 to 0. When the removed effect was last, nothing moves and
    // its slot_ stays -1.
    if (slot < effects_.size()) effects_[slot]->slot_ = static_cast<int>(slot);
}

void EffectsSystem::Update(float seconds) {
    if (updating_) return;
    updating_ = true;
    // Effects added during the pass land beyond n and take their first step in the next Update.
    const std::size_t n = effects_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (ParticleEffect* e = effects_[i]) e->Simulate(seconds);
    updating_ = false;
    if (!holes_) return;
    std::erase(effects_, nullptr);
    for (std::size_t i = 0; i < effects_.size(); ++i) effects_[i]->slot_ = static_cast<int>(i);
    holes_ = false;
}

}  // namespace engine

#pragma once
// Marks the owner dead, plays the death clip and effect, and reports when the clip has finished.
#include "engine/core/Event.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/runtime/Component.h"

namespace Gameplay::Entities {

class DeathAnimator;

class DeathHandler : public engine::Component {
public:
    engine::Event<> DiedCompletely;

    void Die();
    bool IsDead() const { return isDead_; }

    void OnPrepared() override;
    void Awake() override;
    void OnDestroy() override;

    engine::Ref<DeathAnimator> _animator;
    engine::Ref<engine::ParticleEffect> _deathEffect;

private:
    void OnAnimationFinished();

    bool isDead_ = false;
    bool subscribed_ = false;
};

}  // namespace Gameplay::Entities

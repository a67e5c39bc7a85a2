#include "game/gameplay/entities/DeathHandler.h"

#include "game/gameplay/entities/DeathAnimator.h"

namespace Gameplay::Entities {

// Built ahead in a stock: room now for the entity's own components, which subscribe when it wakes.
void DeathHandler::OnPrepared() {
    DiedCompletely.Reserve(2);
}

void DeathHandler::Awake() {
    if (DeathAnimator* a = _animator.Get()) {
        a->AnimationFinished.Subscribe(this, &DeathHandler::OnAnimationFinished);
        subscribed_ = true;
    }
}

void DeathHandler::OnDestroy() {
    if (DeathAnimator* a = _animator.Get(); a && subscribed_)
        a->AnimationFinished.Unsubscribe(this, &DeathHandler::OnAnimationFinished);
    subscribed_ = false;
}

void DeathHandler::Die() {
    isDead_ = true;
    if (DeathAnimator* a = _animator.Get()) {
        a->PlayAnimation();
    }
    if (engine::ParticleEffect* effect = _deathEffect.Get()) effect->Play();
    // Without a death clip nothing would ever finish: the body is done at once.
    if (!subscribed_ && DiedCompletely.HasListeners()) DiedCompletely.Raise();
}

void DeathHandler::OnAnimationFinished() {
    if (DiedCompletely.HasListeners()) DiedCompletely.Raise();
}

}  // namespace Gameplay::Entities

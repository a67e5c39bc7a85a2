#include "game/gameplay/entities/DeathAnimator.h"

namespace Gameplay::Entities {

// Built ahead in a stock: room now for the entity's own components, which subscribe when it wakes.
void DeathAnimator::OnPrepared() {
    AnimationFinished.Reserve(2);
}

void DeathAnimator::PlayAnimation() {
    if (engine::Animator* a = _animator.Get()) a->SetBool(kIsDead, true);
}

void DeathAnimator::OnAnimationFinished() {
    if (AnimationFinished.HasListeners()) AnimationFinished.Raise();
    if (engine::Animator* a = _animator.Get()) a->SetEnabled(false);
}

void DeathAnimator::OnAnimationEvent(engine::NameHash name) {
    if (name == engine::AnimationEvents::OnAnimationFinished) OnAnimationFinished();
}

}  // namespace Gameplay::Entities

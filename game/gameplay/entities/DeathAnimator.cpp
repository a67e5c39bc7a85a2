#include "game/gameplay/entities/DeathAnimator.h"

namespace Gameplay::Entities {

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

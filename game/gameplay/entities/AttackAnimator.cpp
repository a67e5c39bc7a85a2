#include "game/gameplay/entities/AttackAnimator.h"

namespace Gameplay::Entities {

void AttackAnimator::StartAnimation() {
    if (engine::Animator* a = _animator.Get()) a->SetBool(kIsAttacking, true);
}

void AttackAnimator::StopAnimation() {
    if (engine::Animator* a = _animator.Get()) a->SetBool(kIsAttacking, false);
}

void AttackAnimator::OnAnimationHit() {
    if (AnimationHit.HasListeners()) AnimationHit.Raise();
}

void AttackAnimator::OnStartAttack() {
    if (StartAttack.HasListeners()) StartAttack.Raise();
}

void AttackAnimator::OnEndAttack() {
    if (EndAttack.HasListeners()) EndAttack.Raise();
}

void AttackAnimator::OnAnimationEvent(engine::NameHash name) {
    if (name == engine::AnimationEvents::OnAnimationHit)
        OnAnimationHit();
    else if (name == engine::AnimationEvents::OnStartAttack)
        OnStartAttack();
    else if (name == engine::AnimationEvents::OnEndAttack)
        OnEndAttack();
}

}  // namespace Gameplay::Entities

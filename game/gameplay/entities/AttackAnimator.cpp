/*
 * Passes attack requests to the animator as one flag and hands clip events back to subscribers.
 * OnAnimationEvent compares the event's name hash with three known ones and calls the matching
 * handler, which raises its event; other names are ignored.
 */
#include "game/gameplay/entities/AttackAnimator.h"

namespace Gameplay::Entities {

// Built ahead in a stock: room now for the entity's own components, which subscribe when it wakes.
void AttackAnimator::OnPrepared() {
    AnimationHit.Reserve(2);
    StartAttack.Reserve(2);
    EndAttack.Reserve(2);
}

void AttackAnimator::StartAnimation() {
    // With no animator to reach, the request is dropped quietly, so callers need no check of their
    // own.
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

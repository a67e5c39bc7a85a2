/*
 * Keeps the attack state that derived attackers share: BeginAttack sets the target, the flag and
 * the clip, EndAttack clears them, and Update turns the body in between. A second BeginAttack
 * needs an EndAttack first, unless the old target was destroyed.
 */
#include "game/gameplay/entities/attackers/AnimatedAttacker.h"

#include "game/gameplay/entities/AttackAnimator.h"
#include "game/gameplay/entities/Movement.h"
#include "game/gameplay/entities/attackers/AttackErrors.h"

namespace Gameplay::Entities {

void AnimatedAttacker::Update() {
    IDamageable* target = Target();
    if (!target || target->IsDead()) return;
    if (Entities::Movement* movement = _movement.Get()) movement->RotateTowards(target->Position());
}

void AnimatedAttacker::BeginAttack(IDamageable& target) {
    // Throws before anything is changed, so an attack in progress keeps its target and clip.
    RequireNoTarget(*this);
    target_ = MakeDamageableRef(target);
    if (AttackAnimator* animator = _attackAnimator.Get()) animator->StartAnimation();
    isAttacking_ = true;
}

void AnimatedAttacker::EndAttack() {
    target_.Reset();
    isAttacking_ = false;
    if (AttackAnimator* animator = _attackAnimator.Get()) animator->StopAnimation();
}

}  // namespace Gameplay::Entities

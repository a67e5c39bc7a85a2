/*
 * Runs a shot as a small state machine stepped by the animator's events. Attack locks the archer,
 * Shoot lets one arrow go, and RechargeComplete unlocks it and clears the target, after which
 * Attack can be accepted again.
 */
#include "game/gameplay/entities/attackers/ArcherAttacker.h"

#include "game/gameplay/entities/AttackAnimator.h"
#include "game/gameplay/entities/weapons/Bow.h"

namespace Gameplay::Entities {

void ArcherAttacker::Attack(IDamageable& target) {
    if (_isRecharging) return;
    // Runs before the lock is set: if it throws, the archer is not left recharging with no clip to
    // end it.
    BeginAttack(target);
    _isRecharging = true;
    released_ = false;
}

void ArcherAttacker::StopAttack() {
    if (_isRecharging) return;
    EndAttack();
}

void ArcherAttacker::SetAttackDamage(int damage) {
    AnimatedAttacker::SetAttackDamage(damage);
    if (Entities::Bow* bow = _bow.Get()) bow->SetDamage(damage);
}

void ArcherAttacker::Awake() {
    if (AttackAnimator* animator = _attackAnimator.Get()) {
        animator->StartAttack.Subscribe(this, &ArcherAttacker::Shoot);
        animator->EndAttack.Subscribe(this, &ArcherAttacker::RechargeComplete);
        // Remembered so that OnDestroy unsubscribes from this same animator even if the public
        // reference is changed later.
        subscribed_ = animator;
    }
}

void ArcherAttacker::OnDestroy() {
    if (AttackAnimator* animator = subscribed_.Get()) {
        animator->StartAttack.Unsubscribe(this, &ArcherAttacker::Shoot);
        animator->EndAttack.Unsubscribe(this, &ArcherAttacker::RechargeComplete);
    }
    subscribed_.Reset();
}

void ArcherAttacker::Shoot() {
    // A release event with no shot of ours under way (a clip fading out, a destroyed target)
    // launches nothing.
    IDamageable* target = Target();
    if (!_isRecharging || released_ || !target) return;
    // Set before the launch, so a repeated release event in the same clip finds it and returns.
    released_ = true;
    if (Entities::Bow* bow = _bow.Get()) bow->Launch(*target);
}

void ArcherAttacker::RechargeComplete() {
    // Must be cleared before StopAttack, which returns early while it is set and would leave the
    // target held.
    _isRecharging = false;
    StopAttack();
}

}  // namespace Gameplay::Entities

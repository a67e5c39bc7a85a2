#include "game/gameplay/entities/attackers/MeleeAttacker.h"

#include "game/common/MyVibration.h"
#include "game/gameplay/entities/AttackAnimator.h"

namespace Gameplay::Entities {

void MeleeAttacker::Awake() {
    if (AttackAnimator* animator = _attackAnimator.Get()) {
        animator->AnimationHit.Subscribe(this, &MeleeAttacker::OnAnimationHit);
        subscribed_ = animator;
    }
}

void MeleeAttacker::OnDestroy() {
    if (AttackAnimator* animator = subscribed_.Get())
        animator->AnimationHit.Unsubscribe(this, &MeleeAttacker::OnAnimationHit);
    subscribed_.Reset();
}

void MeleeAttacker::Update() {
    AnimatedAttacker::Update();
    if (IsAttacking() && !Target()) StopAttack();
}

void MeleeAttacker::OnAnimationHit() {
    // Only a blow this attacker started lands: a hit event of a clip still fading out after
    // StopAttack (or after the level stopped the agent) hurts nobody.
    IDamageable* target = Target();
    if (!target) return;
    // The blow lands wherever the target is by now; a target that died meanwhile only flashes.
    target->TakeDamage(_damage);
    StopAttack();
    MyVibration::Haptic(MyHapticTypes::LightImpact);
}

}  // namespace Gameplay::Entities

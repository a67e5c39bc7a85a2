#pragma once
// An archer's shot: Attack starts the clip, the arrow leaves when the clip calls OnStartAttack,
// and the archer is free again when it calls OnEndAttack. A shot under way cannot be cancelled:
// Attack and StopAttack are ignored from the start of the attack to the end of its clip.
// The balance damage (SetAttackDamage) is the arrow's: it is handed on to the bow, so the agent
// table's number is the one that hurts.
#include "game/gameplay/entities/attackers/AnimatedAttacker.h"

namespace Gameplay::Entities {

class Bow;

class ArcherAttacker : public AnimatedAttacker {
public:
    // Ignored while recharging; fails with an invalid-operation error while a target is set.
    void Attack(IDamageable& target) override;
    void StopAttack() override;
    void SetAttackDamage(int damage) override;

    bool IsRecharging() const { return _isRecharging; }

    void Awake() override;
    void OnDestroy() override;

    // Editor-set.
    engine::Ref<Entities::Bow> _bow;

private:
    void Shoot();
    void RechargeComplete();

    bool _isRecharging = false;
    bool released_ = false;  // this attack's arrow has left: one Attack is one arrow
    engine::Ref<AttackAnimator> subscribed_;
};

}  // namespace Gameplay::Entities

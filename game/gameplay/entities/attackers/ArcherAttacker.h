#pragma once
// An archer's shot: Attack starts the clip, the arrow leaves when the clip calls OnStartAttack,
// and the archer is free again when it calls OnEndAttack. A shot under way cannot be cancelled:
// Attack and StopAttack are ignored from the start of the attack to the end of its clip.
#include "game/gameplay/entities/attackers/Attacker.h"

namespace Gameplay::Entities {

class AttackAnimator;
class Movement;
class Bow;

class ArcherAttacker : public Attacker {
public:
    // Stored only: the arrow deals the bow's own damage.
    void SetAttackDamage(int damage) override;
    // Ignored while recharging; fails with an invalid-operation error while a target is set.
    void Attack(IDamageable& target) override;
    void StopAttack() override;

    bool IsRecharging() const { return _isRecharging; }
    int Damage() const { return _damage; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Editor-set.
    engine::Ref<Entities::Bow> _bow;
    engine::Ref<AttackAnimator> _attackAnimator;
    engine::Ref<Entities::Movement> _movement;
    int _damage = 25;

private:
    void Shoot();
    void RechargeComplete();

    bool _isRecharging = false;
    engine::Ref<AttackAnimator> subscribed_;
};

}  // namespace Gameplay::Entities

#pragma once
// A melee fighter's strike: one Attack is one blow. The fighter keeps turning to its target while
// the clip runs, and the damage lands when the clip calls OnAnimationHit, wherever the target is
// by then. The brain starts the next blow.
#include "game/gameplay/entities/attackers/Attacker.h"

namespace Gameplay::Entities {

class AttackAnimator;
class Movement;

class MeleeAttacker : public Attacker {
public:
    void SetAttackDamage(int damage) override;
    // Fails with an invalid-operation error while a target is set.
    void Attack(IDamageable& target) override;
    void StopAttack() override;

    int Damage() const { return _damage; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Editor-set.
    engine::Ref<AttackAnimator> _attackAnimator;
    engine::Ref<Entities::Movement> _movement;
    int _damage = 25;

private:
    void OnAnimationHit();

    engine::Ref<AttackAnimator> subscribed_;
};

}  // namespace Gameplay::Entities

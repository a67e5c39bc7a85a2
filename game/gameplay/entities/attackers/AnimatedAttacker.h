#pragma once
// What the melee and the archer attackers share: the attack clip they start and stop, the legs
// that keep them facing a live target while an attack is in progress, and their damage.
#include "game/gameplay/entities/attackers/Attacker.h"

namespace Gameplay::Entities {

class AttackAnimator;
class Movement;

class AnimatedAttacker : public Attacker {
public:
    void SetAttackDamage(int damage) override { _damage = damage; }
    int Damage() const { return _damage; }

    // Keeps turning to a live target.
    void Update() override;

    // Editor-set.
    engine::Ref<AttackAnimator> _attackAnimator;
    engine::Ref<Entities::Movement> _movement;
    int _damage = 25;

protected:
    // Fails while a target is set; otherwise takes the target and starts the clip.
    void BeginAttack(IDamageable& target);
    // Forgets the target and stops the clip.
    void EndAttack();
};

}  // namespace Gameplay::Entities

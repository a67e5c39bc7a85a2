#pragma once
// Carries out the attack a brain decided on: faces the target, runs the attack clip and deals the
// damage when the clip says so. The melee and archer attackers derive from it.
#include "engine/runtime/Component.h"
#include "game/gameplay/entities/IDamageable.h"

namespace Gameplay::Entities {

class Attacker : public engine::Component {
public:
    // The target of the attack in progress (empty once it was destroyed).
    IDamageable* Target() const { return target_.Get(); }
    bool HasTarget() const { return Target() != nullptr; }
    bool IsAttacking() const { return isAttacking_; }

    virtual void SetAttackDamage(int damage) = 0;
    virtual void Attack(IDamageable& target) = 0;
    virtual void StopAttack() = 0;

protected:
    DamageableRef target_;
    bool isAttacking_ = false;
};

}  // namespace Gameplay::Entities

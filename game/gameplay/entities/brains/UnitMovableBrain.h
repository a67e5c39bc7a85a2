#pragma once
// The brain of friendly melee fighters (MeleeA, MeleeB, Spear, BerserkA): walk to the nearest
// detected enemy and strike it once it is within the attack range. With nothing in sight the unit
// stands where it is. It re-chooses between blows, so a nearer enemy draws it away.
#include "game/gameplay/entities/brains/AgentBrainBase.h"

namespace Gameplay::Entities {

class UnitMovableBrain final : public AgentBrainBase {
public:
    // `attackRange`: world units from the unit to the target's Position.
    UnitMovableBrain(Agent& owner, DamageableDetector& detector, float attackRange)
        : AgentBrainBase(owner, detector), _attackRange(attackRange) {}

    void Tick() override;
    float AttackRange() const { return _attackRange; }

private:
    void TryAttackNearest();

    float _attackRange;
};

}  // namespace Gameplay::Entities

#pragma once
// An enemy's reach: everything that is not an enemy (units, defenders, obstacles, the Shelter).
#include "game/gameplay/entities/DamageableDetector.h"

namespace Gameplay::Entities {

class EnemyDetector : public DamageableDetector {
protected:
    bool IsValidTarget(IDamageable& target) const override;
};

}  // namespace Gameplay::Entities

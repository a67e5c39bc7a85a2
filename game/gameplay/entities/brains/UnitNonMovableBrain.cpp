/*
 * Has a living, stationary unit attack the nearest target when its attacker is idle.
 */
#include "game/gameplay/entities/brains/UnitNonMovableBrain.h"

#include "game/gameplay/entities/Agent.h"
#include "game/gameplay/entities/attackers/Attacker.h"

namespace Gameplay::Entities {

void UnitNonMovableBrain::Tick() {
    if (deinitialised_ || _owner.IsDead()) return;
    Attacker* attacker = OwnerAttacker();
    // A target still held also blocks a new choice, a test UnitMovableBrain does not make.
    if (!attacker || attacker->HasTarget() || attacker->IsAttacking()) return;
    const NearestTarget nearest = Nearest(_owner.Position());
    if (nearest.target) AttackTarget(*nearest.target);
}

}  // namespace Gameplay::Entities

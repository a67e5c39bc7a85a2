/*
 * Steers a walking unit: Tick filters out frames in which it cannot act, then TryAttackNearest
 * stops, strikes or walks.
 */
#include "game/gameplay/entities/brains/UnitMovableBrain.h"

#include "game/gameplay/entities/Agent.h"
#include "game/gameplay/entities/Movement.h"
#include "game/gameplay/entities/attackers/Attacker.h"

namespace Gameplay::Entities {

void UnitMovableBrain::Tick() {
    if (deinitialised_ || _owner.IsDead()) return;
    Attacker* attacker = OwnerAttacker();
    if (!attacker || attacker->IsAttacking()) return;
    TryAttackNearest();
}

// Relies on Tick having found an attacker, since OwnerAttacker() is dereferenced below without a
// null test.
void UnitMovableBrain::TryAttackNearest() {
    Movement* movement = OwnerMovement();
    const NearestTarget nearest = Nearest(_owner.Position());
    if (!nearest.target) {
        if (movement) movement->Stop();
        return;
    }
    // The limit is inclusive: with a range of 3, a target at 3.0 is struck and one at 3.1 is
    // walked towards.
    if (nearest.distance <= _attackRange) {
        if (OwnerAttacker()->IsAttacking()) return;
        AttackTarget(*nearest.target);
        return;
    }
    // Refreshed every frame, so the unit follows a target on the move.
    if (movement) movement->Move(nearest.target->Position());
}

}  // namespace Gameplay::Entities

/*
 * Sorts targets by one runtime type test: a UnitDetector accepts only Enemy objects, and an
 * EnemyDetector accepts only the rest.
 */
#include "game/gameplay/entities/Enemy.h"
#include "game/gameplay/entities/EnemyDetector.h"
#include "game/gameplay/entities/UnitDetector.h"

namespace Gameplay::Entities {

bool UnitDetector::IsValidTarget(IDamageable& target) const {
    return dynamic_cast<Enemy*>(&target) != nullptr;
}

bool EnemyDetector::IsValidTarget(IDamageable& target) const {
    return dynamic_cast<Enemy*>(&target) == nullptr;
}

}  // namespace Gameplay::Entities

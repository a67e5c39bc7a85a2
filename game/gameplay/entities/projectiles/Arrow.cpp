/*
 * Runs the impact effect and notifies listeners before switching the arrow's node off.
 */
#include "game/gameplay/entities/projectiles/Arrow.h"

namespace Gameplay::Entities {

void Arrow::Destroy() {
    Projectile::Destroy();
    Deactivate();
}

void Arrow::Action() {
    PlayEffect(_damageEffect, Position());
}

}  // namespace Gameplay::Entities

#pragma once
// An archer's arrow. Its impact effect plays when the arrow is destroyed through Destroy(); an
// arrow that lands is only deactivated back into its pool.
#include <string>

#include "game/gameplay/entities/projectiles/Projectile.h"

namespace Gameplay::Entities {

class Arrow : public Projectile {
public:
    void Destroy() override;
    void Action() override;

    // Editor-set: the impact effect's template name (may be empty).
    std::string _damageEffect;
};

}  // namespace Gameplay::Entities

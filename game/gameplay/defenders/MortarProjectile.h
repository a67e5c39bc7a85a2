#pragma once
// A mortar shell. Where it lands it explodes: every enemy within the blast radius on the given
// layers takes the full damage (no falloff), at most ten of them; friendly objects never.
#include <array>
#include <string>

#include "engine/physics/PhysicsTypes.h"
#include "game/gameplay/entities/projectiles/Projectile.h"

namespace engine {
class Collider;
}

namespace Defenders {

class MortarProjectile : public Gameplay::Entities::Projectile {
public:
    static constexpr std::size_t kMaxHits = 10;

    void SetDamage(int damage) { _damage = damage; }
    int Damage() const { return _damage; }

    // The blast: the effect, then the damage.
    void Action() override;

    // Editor-set.
    float _range = 3.0f;  // world units
    engine::LayerMask _enemiesLayer = engine::kAllLayers;
    std::string _damageEffect;  // effect template name (may be empty)

private:
    std::array<engine::Collider*, kMaxHits> _hits{};
    int _damage = 0;
};

}  // namespace Defenders

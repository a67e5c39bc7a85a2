#include "game/gameplay/defenders/MortarProjectile.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Node.h"
#include "game/gameplay/entities/Enemy.h"

namespace Defenders {

void MortarProjectile::Action() {
    const engine::Vector3 center = Position();
    PlayEffect(_damageEffect, center);

    const engine::OverlapResult found =
        engine::PhysicsWorld::Get().OverlapSphere(center, _range, _hits.data(), _hits.size(), _enemiesLayer);
    // One blow per enemy per blast, however many of its colliders are inside; kept in a fixed
    // array beside the hits, so the blast allocates nothing.
    std::array<const Gameplay::Entities::Enemy*, kMaxHits> hurt{};
    std::size_t hurtCount = 0;
    for (std::uint32_t i = 0; i < found.count; ++i) {
        engine::Collider* collider = _hits[i];
        _hits[i] = nullptr;
        if (!collider) continue;
        auto* enemy = collider->GetNode().GetComponent<Gameplay::Entities::Enemy>();
        if (!enemy) continue;
        if (std::find(hurt.begin(), hurt.begin() + hurtCount, enemy) != hurt.begin() + hurtCount) continue;
        hurt[hurtCount++] = enemy;
        enemy->TakeDamage(_damage);
    }
}

}  // namespace Defenders

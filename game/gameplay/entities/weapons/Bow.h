#pragma once
// An archer's bow: launches pooled arrows from its spawn point when the archer shoots, flies them
// every frame, and hides the arrow on the bow while one is being released. Needs a ProjectilePool.
#include "game/gameplay/entities/projectiles/ProjectileFlights.h"
#include "game/gameplay/entities/weapons/Weapon.h"

namespace Gameplay::Entities {

class AttackAnimator;
class ProjectilePool;

class Bow : public Weapon {
public:
    Bow();

    // An arrow from the pool at the spawn point, flying to `target` with the bow's damage.
    void Launch(IDamageable& target);

    const ProjectileFlights& Flights() const { return _projectileProcesses; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Editor-set.
    engine::Ref<ProjectilePool> _projectilePool;
    engine::Ref<AttackAnimator> _attackAnimator;
    engine::Ref<engine::Node> _arrowImitator;
    engine::Ref<engine::Node> _projectileSpawnPoint;
    float _speedPerUnit = 10.0f;  // world units per second, positive

private:
    void OnStartAttack();
    void OnEndAttack();

    ProjectileFlights _projectileProcesses;
    engine::Ref<AttackAnimator> subscribed_;
};

}  // namespace Gameplay::Entities

#pragma once
// An archer's bow: launches pooled arrows from its spawn point when the archer shoots, flies them
// every frame, and hides the arrow on the bow while one is being released. Needs a ProjectilePool.
//
// The arrow starts where the spawn point rests on the archer (its place in the template, taken
// when the bow wakes), carried by the archer's own transform: the drawing arm's pose moves the
// spawn point only on screen, so a shot is the same whether the battle is drawn or not.
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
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
    void TakeRestPlace();
    void OnEndAttack();

    ProjectileFlights _projectileProcesses;
    // The spawn point at rest in this node's space; used when it lies below this node.
    engine::Vector3 restPosition_;
    engine::Quaternion restRotation_;
    bool hasRestPlace_ = false;
    engine::Ref<AttackAnimator> subscribed_;
};

}  // namespace Gameplay::Entities

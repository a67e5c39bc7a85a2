#pragma once
// The mortar's gun: one Attack is one shell, launched from the spawn point at the target's
// position of the moment, with the muzzle effect. The mortar is free again at once; the brain
// sets the rate of fire. IsAttacking never becomes true.
#include "game/gameplay/entities/attackers/TimingAttacker.h"
#include "game/gameplay/entities/projectiles/ProjectileFlights.h"

namespace engine {
class ParticleEffect;
}
namespace Gameplay::Entities {
class ProjectilePool;
}

namespace Defenders {

class MortarAttacker : public Gameplay::Entities::TimingAttacker {
public:
    MortarAttacker();

    void SetAttackDamage(int damage) override { _damage = damage; }
    void SetAttackInterval(float interval) override { _attackInterval = interval; }
    // Stored only: the turret turns by its MortarRotator's own speed.
    void SetRotateSpeed(float speed) override { _rotateSpeed = speed; }
    void SetAttackSpeed(float speed) override { _attackSpeed = speed; }
    // Fails with an invalid-operation error while a target is set.
    void Attack(Gameplay::Entities::IDamageable& target) override;
    void StopAttack() override;

    int Damage() const { return _damage; }
    float AttackSpeed() const { return _attackSpeed; }
    float AttackInterval() const { return _attackInterval; }
    float RotateSpeed() const { return _rotateSpeed; }
    const Gameplay::Entities::ProjectileFlights& Flights() const { return _projectileProcesses; }

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Editor-set.
    engine::Ref<engine::Node> _projectileSpawnPoint;
    engine::Ref<engine::ParticleEffect> _attackEffect;
    engine::Ref<Gameplay::Entities::ProjectilePool> _projectilePool;

private:
    void Launch(Gameplay::Entities::IDamageable& target);

    int _damage = 0;
    float _rotateSpeed = 0;
    float _attackSpeed = 1;
    float _attackInterval = 0;
    Gameplay::Entities::ProjectileFlights _projectileProcesses;
};

}  // namespace Defenders

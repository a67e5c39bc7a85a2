#include "game/gameplay/defenders/MortarAttacker.h"

#include "engine/effects/ParticleEffect.h"
#include "engine/runtime/Node.h"
#include "game/gameplay/defenders/MortarProjectile.h"
#include "game/gameplay/defenders/MortarProjectileProcess.h"
#include "game/gameplay/entities/attackers/AttackErrors.h"
#include "game/gameplay/entities/projectiles/ProjectilePool.h"

namespace Defenders {

using Gameplay::Entities::IDamageable;

namespace {
std::unique_ptr<Gameplay::Entities::ProjectileProcess> MakeShellProcess() {
    return std::make_unique<MortarProjectileProcess>();
}
}  // namespace

MortarAttacker::MortarAttacker() : _projectileProcesses(&MakeShellProcess) {
    // A few flights in the air at once are the usual; more still work, made when first needed.
    _projectileProcesses.Prepare(4);
}

void MortarAttacker::Attack(IDamageable& target) {
    Gameplay::Entities::RequireNoTarget(*this);
    target_ = Gameplay::Entities::MakeDamageableRef(target);
    Launch(target);
    if (engine::ParticleEffect* effect = _attackEffect.Get()) effect->Play();
    // One Attack is one shell: the mortar is free again at once.
    StopAttack();
}

void MortarAttacker::Launch(IDamageable& target) {
    Gameplay::Entities::ProjectilePool* pool = _projectilePool.Get();
    if (!pool)
        throw engine::InvalidOperationError("MortarAttacker \"" + GetNode().Name() +
                                            "\" has no _projectilePool");
    Gameplay::Entities::Projectile& shell = pool->Get();
    if (auto* mortarShell = dynamic_cast<MortarProjectile*>(&shell)) mortarShell->SetDamage(_damage);
    const engine::Node& spawn = _projectileSpawnPoint ? *_projectileSpawnPoint.Get() : GetNode();
    shell.SetPosition(spawn.Position());
    shell.Activate();
    _projectileProcesses.Launch(target, shell, _damage, _attackSpeed);
}

void MortarAttacker::StopAttack() {
    target_.Reset();
}

void MortarAttacker::Update() {
    _projectileProcesses.TickAll();
}

void MortarAttacker::OnDisable() {
    // Shells fly only while the mortar is active; a mortar that goes takes its shells back
    // instead of leaving them hanging in the air.
    _projectileProcesses.StopAll();
}

void MortarAttacker::OnDestroy() {
    _projectileProcesses.StopAll();
    if (Gameplay::Entities::ProjectilePool* pool = _projectilePool.Get()) pool->Destroy();
}

}  // namespace Defenders

#include "game/gameplay/entities/weapons/Bow.h"

#include "engine/core/Errors.h"
#include "engine/runtime/Node.h"
#include "game/gameplay/entities/AttackAnimator.h"
#include "game/gameplay/entities/projectiles/ArrowProcess.h"
#include "game/gameplay/entities/projectiles/ProjectilePool.h"

namespace Gameplay::Entities {

namespace {
std::unique_ptr<ProjectileProcess> MakeArrowProcess() {
    return std::make_unique<ArrowProcess>();
}
}  // namespace

Bow::Bow() : _projectileProcesses(&MakeArrowProcess) {
    // A few flights in the air at once are the usual; more still work, made when first needed.
    _projectileProcesses.Prepare(4);
}

void Bow::Launch(IDamageable& target) {
    ProjectilePool* pool = _projectilePool.Get();
    if (!pool) throw engine::InvalidOperationError("Bow \"" + GetNode().Name() + "\" has no _projectilePool");
    Projectile& arrow = pool->Get();
    const engine::Node& spawn = _projectileSpawnPoint ? *_projectileSpawnPoint.Get() : GetNode();
    arrow.SetPositionAndRotation(spawn.Position(), spawn.Rotation());
    arrow.Activate();
    _projectileProcesses.Launch(target, arrow, _damage, _speedPerUnit);
}

void Bow::Awake() {
    if (AttackAnimator* animator = _attackAnimator.Get()) {
        animator->StartAttack.Subscribe(this, &Bow::OnStartAttack);
        animator->EndAttack.Subscribe(this, &Bow::OnEndAttack);
        subscribed_ = animator;
    }
}

void Bow::Update() {
    _projectileProcesses.TickAll();
}

void Bow::OnDisable() {
    // Flights are ticked only while the bow is active: an archer deactivated with arrows in the air
    // takes them back rather than leave them hanging there.
    _projectileProcesses.StopAll();
}

void Bow::OnDestroy() {
    if (AttackAnimator* animator = subscribed_.Get()) {
        animator->StartAttack.Unsubscribe(this, &Bow::OnStartAttack);
        animator->EndAttack.Unsubscribe(this, &Bow::OnEndAttack);
    }
    subscribed_.Reset();
    _projectileProcesses.StopAll();
    if (ProjectilePool* pool = _projectilePool.Get()) pool->Destroy();
}

void Bow::OnStartAttack() {
    if (engine::Node* imitator = _arrowImitator.Get()) imitator->SetActive(false);
}

void Bow::OnEndAttack() {
    if (engine::Node* imitator = _arrowImitator.Get()) imitator->SetActive(true);
}

}  // namespace Gameplay::Entities

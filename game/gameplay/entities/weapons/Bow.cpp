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
    const engine::Node& node = GetNode();
    if (hasRestPlace_) {
        arrow.SetPositionAndRotation(node.TransformPoint(restPosition_), node.Rotation() * restRotation_);
    } else {
        const engine::Node& spawn = _projectileSpawnPoint ? *_projectileSpawnPoint.Get() : node;
        arrow.SetPositionAndRotation(spawn.Position(), spawn.Rotation());
    }
    arrow.Activate();
    _projectileProcesses.Launch(target, arrow, _damage, _speedPerUnit);
}

// Composes the local placements from the spawn point up to this node, so neither this node's own
// placement nor anything above it enters the offset. Scales on the way are left out: a rig's
// joints are not scaled (the shapes below them are), and a unit's model is squashed while it grows
// in, which is when its bow wakes.
void Bow::TakeRestPlace() {
    const engine::Node* spawn = _projectileSpawnPoint.Get();
    engine::Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::Identity();
    for (const engine::Node* n = spawn; n; n = n->Parent()) {
        if (n == &GetNode()) {
            restPosition_ = position;
            restRotation_ = rotation;
            hasRestPlace_ = true;
            return;
        }
        position = n->LocalPosition() + n->LocalRotation() * position;
        rotation = n->LocalRotation() * rotation;
    }
    // Elsewhere (or none): the spawn point's live placement, as it is at each launch.
}

void Bow::Awake() {
    TakeRestPlace();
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

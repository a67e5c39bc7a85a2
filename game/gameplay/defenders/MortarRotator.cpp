/*
 * Turns the node towards one tracked target, a limited angle per frame. With no live target,
 * Update searches through the detector instead, and turning begins on a later frame. Track and
 * ClearTarget keep the death subscription in step with _target, so a change of target has to go
 * through them.
 */
#include "game/gameplay/defenders/MortarRotator.h"

#include "engine/core/Quaternion.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Time.h"
#include "game/gameplay/entities/UnitDetector.h"

namespace Defenders {

using Gameplay::Entities::IDamageable;

engine::Node& MortarRotator::CachedTransform() {
    if (!_transform) _transform = &GetNode();
    return *_transform;
}

void MortarRotator::Update() {
    IDamageable* target = _target.Get();
    if (!target) {
        // Also reached when the tracked target's object was destroyed without dying first.
        if (!_target.OwnerId().IsNull()) _target.Reset();
        FindNearestEnemy();
        return;
    }
    engine::Node& node = CachedTransform();
    const engine::Vector3 direction = target->Position() - node.Position();
    // Closer than about 0.00001 units there is no usable direction to look along, so the rotation
    // stays as it is.
    if (direction.SqrMagnitude() < 1e-10f) return;
    const engine::Quaternion wanted = engine::Quaternion::LookRotation(direction, engine::Vector3::Up());
    // The step is capped by frame time: at 90 degrees per second a 0.02 second frame turns at most
    // 1.8 degrees.
    node.SetRotation(
        engine::Quaternion::RotateTowards(node.Rotation(), wanted, _rotateSpeed * engine::Time::DeltaTime()));
}

void MortarRotator::FindNearestEnemy() {
    Gameplay::Entities::UnitDetector* detector = _detector.Get();
    if (!detector) return;
    const engine::Vector3 from = CachedTransform().Position();
    IDamageable* nearest = detector->FindNearest(from);
    if (!nearest) return;
    const engine::SphereCollider* range = _detectCollider.Get();
    // Without a range collider the radius is zero, so only a target at exactly this position would
    // be accepted.
    const float radius = range ? range->WorldRadius() : 0.0f;
    if (engine::Vector3::Distance(from, nearest->Position()) > radius) return;
    Track(*nearest);
}

void MortarRotator::Track(IDamageable& target) {
    // Handing over the current target again changes nothing and adds no second subscription.
    if (&target == _target.Get()) return;
    ClearTarget();
    _target = Gameplay::Entities::MakeDamageableRef(target);
    target.Died().Subscribe(this, &MortarRotator::OnTargetDied);
}

void MortarRotator::OnTargetDied(IDamageable& target) {
    if (&target == _target.GetUnchecked()) ClearTarget();
}

void MortarRotator::ClearTarget() {
    // A target that no longer exists has no event left to unsubscribe from, so only the reference
    // is reset.
    if (IDamageable* target = _target.Get()) target->Died().Unsubscribe(this, &MortarRotator::OnTargetDied);
    _target.Reset();
}

void MortarRotator::OnDestroy() {
    // The target may outlive the turret: it must not call back into a destroyed one.
    ClearTarget();
}

}  // namespace Defenders

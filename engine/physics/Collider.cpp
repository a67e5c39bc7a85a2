/*
 * Passes a collider component's life cycle and setting changes on to the physics world. Enabling
 * looks the world up once and registers; disabling keeps the pointer, destroying clears it. While
 * the pointer is null, setters only store their values.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Node.h"

namespace engine {

void Collider::OnEnable() {
    if (!world_) world_ = &PhysicsWorld::Get();
    world_->Register(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Disable(*this);
}

void Collider::OnDestroy() {
    if (world_) world_->Unregister(*this);
    world_ = nullptr;
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    if (world_) world_->TriggerChanged(*this);
}

void Collider::SetCenter(Vector3 center) {
    if (!center.IsFinite()) return;
    params_.center = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (world_) world_->ShapeChanged(*this);
}

Vector3 Collider::BoundsMin() const {
    // A null handle has no shape to read, so the box shrinks to the node's position.
    return world_ && !handle_.IsNull() ? world_->World().Shape(handle_).boundsMin : GetNode().Position();
}

Vector3 Collider::BoundsMax() const {
    return world_ && !handle_.IsNull() ? world_->World().Shape(handle_).boundsMax : GetNode().Position();
}

}  // namespace engine

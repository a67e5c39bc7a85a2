/*
 * Keeps a CollisionWorld in step with the collider components and turns its trigger events into
 * listener calls. A fixed step copies changed poses and layers across, steps the collision world,
 * then passes its events one by one to Deliver. Disabling or unregistering a collider, or changing
 * its trigger flag, can add events to a separate list, which is delivered before the call returns.
 * Listeners may call back into this class, so that list and the gathered listeners both work as
 * stacks: a nested call appends past the outer call's entries and trims back to where it began.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Time.h"

namespace engine {

namespace {
Pose PoseOf(const Node& node) {
    return {node.Position(), node.Rotation(), node.LossyScale()};
}
}  // namespace

PhysicsWorld::PhysicsWorld() : runtime_(&Runtime::Current()) {
    hook_ = runtime_->AddHook(FramePhase::FixedStep, [this] { Step(); });
}

// The hook's lambda holds `this`, so it goes first. Colliders still listed then lose their pointer
// and handle into the world.
PhysicsWorld::~PhysicsWorld() {
    runtime_->RemoveHook(hook_);
    for (Collider* c : colliders_) {
        c->world_ = nullptr;
        c->handle_ = {};
        c->listIndex_ = -1;
        c->enabledInWorld_ = false;
    }
}

void PhysicsWorld::Register(Collider& c) {
    Node& node = c.GetNode();
    if (c.handle_.IsNull()) {
        c.handle_ = world_.Create(c.params_, PoseOf(node), node.Layer(), c.trigger_, &c);
        c.listIndex_ = std::int32_t(colliders_.size());
        colliders_.push_back(&c);
    } else {
        world_.SetEnabled(c.handle_, true);
    }
    c.enabledInWorld_ = true;
    // SyncTransforms skips disabled colliders, so one coming back may have a stale pose or layer.
    SyncOne(c);
}

void PhysicsWorld::Disable(Collider& c) {
    if (c.handle_.IsNull()) return;
    std::size_t first = world_.ImmediateEvents().size();
    c.enabledInWorld_ = false;
    world_.SetEnabled(c.handle_, false);
    DeliverImmediate(first);
}

void PhysicsWorld::Unregister(Collider& c) {
    if (c.handle_.IsNull()) return;
    std::size_t first = world_.ImmediateEvents().size();
    world_.Destroy(c.handle_);
    // Cleared before the listeners run, so a nested Disable or Unregister of this collider returns
    // at once.
    c.handle_ = {};
    c.enabledInWorld_ = false;
    DeliverImmediate(first);
    // Read only after delivery: a listener may unregister another collider, and that swap can move
    // this one. If this collider is itself the last, the swap writes its own index back, so the
    // reset to -1 comes at the end.
    auto i = std::size_t(c.listIndex_);
    colliders_[i] = colliders_.back();
    colliders_[i]->listIndex_ = std::int32_t(i);
    colliders_.pop_back();
    c.listIndex_ = -1;
}

void PhysicsWorld::ShapeChanged(Collider& c) {
    if (!c.handle_.IsNull()) world_.SetShape(c.handle_, c.params_);
}

void PhysicsWorld::TriggerChanged(Collider& c) {
    if (c.handle_.IsNull()) return;
    std::size_t first = world_.ImmediateEvents().size();
    world_.SetTrigger(c.handle_, c.trigger_);
    DeliverImmediate(first);
}

void PhysicsWorld::SyncOne(Collider& c) {
    const Node& node = c.GetNode();
    if (node.Layer() != c.syncedLayer_) {
        c.syncedLayer_ = node.Layer();
        world_.SetLayer(c.handle_, c.syncedLayer_);
    }
    std::uint32_t version = node.TransformVersion();
    if (version == c.transformVersion_) return;
    // Stored before SetPose, so a rejected pose is not tried again until the node's version
    // changes.
    c.transformVersion_ = version;
    if (!world_.SetPose(c.handle_, PoseOf(node)) && !nanWarned_) {
        nanWarned_ = true;
        Log::Warning("Collider on \"{}\" has a non-finite transform; it stays where it was", node.Name());
    }
}

void PhysicsWorld::SyncTransforms() {
    for (Collider* c : colliders_)
        if (c->enabledInWorld_) SyncOne(*c);
    syncedFrame_ = Time::FrameCount();
}

void PhysicsWorld::SyncForQuery() {
    if (syncedFrame_ != Time::FrameCount()) SyncTransforms();
}

void PhysicsWorld::Step() {
    SyncTransforms();
    world_.Step();
    TriggerEvent e;
    while (world_.NextEvent(e)) Deliver(e);
}

void PhysicsWorld::DeliverImmediate(std::size_t first) {
    // Listeners may disable or destroy more colliders; their leaves are appended past `end` and
    // delivered (and dropped) by the nested call before this loop goes on.
    auto& events = world_.ImmediateEvents();
    const std::size_t end = events.size();
    // The event is copied because a nested call may grow the list and move its storage. With first
    // 2 and end 5, a nested call starts at 5 and trims back to 5.
    for (std::size_t i = first; i < end; ++i) Deliver(TriggerEvent(events[i]));
    events.resize(first);
}

void PhysicsWorld::Tell(const Listener& l, TriggerEventKind kind, Collider& other) {
    Component* c = l.component.Get();
    if (!c || c->IsDestroying() || c->GetNode().IsDestroying()) return;
    if (kind == TriggerEventKind::Enter)
        l.listener->OnTriggerEnter(other);
    else
        l.listener->OnTriggerExit(other);
}

void PhysicsWorld::Deliver(const TriggerEvent& e) {
    auto* trigger = static_cast<Collider*>(world_.User(e.trigger));
    auto* other = static_cast<Collider*>(world_.User(e.other));
    if (!trigger || !other) return;
    // The pair being entered has ended from inside one of its listeners. If the second of three
    // listeners disables `other`, told is 2: the first two hear the exit here, and the outer loop
    // then stops before the third.
    if (enter_.active && e.kind == TriggerEventKind::Exit && e.trigger == enter_.trigger &&
        e.other == enter_.other) {
        enter_.ended = true;
        for (std::size_t i = enter_.base; i < enter_.base + enter_.told; ++i)
            Tell(Listener(listeners_[i]), e.kind, *other);
        return;
    }
    Node& node = trigger->GetNode();
    if (node.IsDestroying()) return;
    // Listeners are gathered first: a listener may add components to the node while it is told.
    const std::size_t base = listeners_.size();
    const auto& components = node.Components();
    auto& slots = trigger->listenerSlots_;
    if (slots.size() != components.size()) slots.assign(components.size(), {});
    for (std::size_t k = 0; k < components.size(); ++k) {
        Component* comp = components[k].get();
        if (!comp || comp->IsDestroying()) continue;
        Collider::ListenerSlot& slot = slots[k];
        const std::type_info* type = &typeid(*comp);
        // The cast is repeated only when the slot's component or type differs. The type is
        // compared too, since a new component of another class may sit at an old address.
        if (slot.component != comp || slot.type != type)
            slot = {comp, type, dynamic_cast<ITriggerListener*>(comp)};
        if (slot.listener) listeners_.push_back({Ref<Component>(comp), slot.listener});
    }
    const std::size_t end = listeners_.size();
    if (e.kind == TriggerEventKind::Enter) {
        enter_ = {true, false, e.trigger, e.other, base, 0};
        for (std::size_t i = base; i < end && !enter_.ended; ++i) {
            // Counted before the call, so a listener that ends the pair itself also hears the
            // exit.
            enter_.told = i - base + 1;
            Tell(Listener(listeners_[i]), e.kind, *other);
        }
        enter_.active = false;
    } else {
        for (std::size_t i = base; i < end; ++i) {
            // An earlier listener may have destroyed either collider, so both handles are checked
            // before each call.
            if (!world_.IsValid(e.trigger) || !world_.IsValid(e.other)) break;
            Tell(Listener(listeners_[i]), e.kind, *other);
        }
    }
    listeners_.resize(base);
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RayHit& hit, float maxDistance, LayerMask mask,
                           QueryTriggers triggers) {
    SyncForQuery();
    RaycastHit h;
    if (!world_.Raycast(origin, direction, maxDistance, mask, triggers, h)) return false;
    // Written only on a hit; a miss leaves the caller's value untouched.
    hit = {h.point, h.normal, h.distance, static_cast<Collider*>(world_.User(h.collider))};
    return true;
}

OverlapResult PhysicsWorld::OverlapSphere(Vector3 center, float radius, Collider** buffer,
                                          std::size_t capacity, LayerMask mask, QueryTriggers triggers) {
    if (!buffer || capacity == 0) return {};
    SyncForQuery();
    return world_.OverlapSphereInto(
        center, radius, mask, triggers, buffer, capacity,
        [this](std::uint32_t index) { return static_cast<Collider*>(world_.UserAt(index)); });
}

}  // namespace engine

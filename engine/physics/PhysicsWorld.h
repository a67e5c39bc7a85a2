#pragma once
// The physics world of a run: the collider components, their trigger events and the scene queries.
//
//   auto& physics = PhysicsWorld::Get();
//   if (physics.Raycast(ray.origin, ray.direction, hit, 2147483648.0f, placementMask)) ...
//   Collider* hits[10];
//   OverlapResult r = physics.OverlapSphere(position, range, hits, 10, enemiesMask);
//
// It steps in the runtime's fixed step (after the components' FixedUpdate): colliders take their
// nodes' transforms and layers, trigger overlaps are found, then their events are delivered to the
// ITriggerListener components of the triggers' nodes (see ITriggerListener.h).
//
// Queries see the colliders where their nodes were at the last physics step or at the frame's first
// query, whichever came later; call SyncTransforms() to see nodes moved since then in the same frame.
// Queries allocate nothing.
#include <cstddef>
#include <limits>
#include <vector>

#include "engine/physics/CollisionWorld.h"
#include "engine/runtime/Runtime.h"

namespace engine {

class Collider;
class ITriggerListener;

struct RayHit {
    Vector3 point;
    Vector3 normal;  // unit, facing the ray
    float distance = 0;
    Collider* collider = nullptr;  // valid for the frame
};

class PhysicsWorld final : public RuntimeService {
public:
    static constexpr ServiceOrder kServiceOrder = ServiceOrder::Physics;  // see Runtime.h
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The current runtime's world (created on first use).
    static PhysicsWorld& Get() { return Runtime::Current().Service<PhysicsWorld>(); }

    // Closest hit of the ray (direction need not be unit) within maxDistance on the mask's layers.
    // A zero or non-finite direction, a non-finite origin or a negative or NaN distance hit nothing.
    bool Raycast(Vector3 origin, Vector3 direction, RayHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(), LayerMask mask = kAllLayers,
                 QueryTriggers triggers = QueryTriggers::Ignore);
    // Colliders touching the sphere, into buffer[0..capacity); never writes past it. When more are
    // found the earliest created are kept (result.Truncated()). A null or empty buffer, a negative
    // or non-finite radius or a non-finite centre find nothing.
    OverlapResult OverlapSphere(Vector3 center, float radius, Collider** buffer, std::size_t capacity,
                                LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);

    // Which layers' colliders a trigger reports (symmetric; everything by default).
    void SetLayersCollide(int a, int b, bool collide) { world_.SetLayersCollide(a, b, collide); }
    bool LayersCollide(int a, int b) const { return world_.LayersCollide(a, b); }
    // Grid cell edge for triggers and overlaps (about the common detector radius works best).
    void SetCellSize(float size) { world_.SetCellSize(size); }

    // Takes every collider's node transform and layer now.
    void SyncTransforms();
    // One physics step: sync, find trigger overlaps, deliver their events. The runtime calls it.
    void Step();

    std::size_t ColliderCount() const { return colliders_.size(); }
    const CollisionWorld& World() const { return world_; }

private:
    friend class Collider;
    void Register(Collider& c);
    void Disable(Collider& c);
    void Unregister(Collider& c);
    void ShapeChanged(Collider& c);
    void TriggerChanged(Collider& c);
    void SyncOne(Collider& c);
    void SyncForQuery();
    void DeliverImmediate(std::size_t first);
    void Deliver(const TriggerEvent& e);

    struct Listener {
        Ref<Component> component;
        ITriggerListener* listener;
    };

    // The enter being delivered: if its pair ends meanwhile, only the listeners told so far hear the
    // leave, and the rest hear neither.
    struct ActiveEnter {
        bool active = false;
        bool ended = false;
        ColliderHandle trigger, other;
        std::size_t base = 0, told = 0;
    };
    void Tell(const Listener& l, TriggerEventKind kind, Collider& other);

    ActiveEnter enter_;
    Runtime* runtime_ = nullptr;
    HookToken hook_ = 0;
    CollisionWorld world_;
    std::vector<Collider*> colliders_;
    std::vector<Listener> listeners_;
    std::int64_t syncedFrame_ = -1;
    bool nanWarned_ = false;
};

}  // namespace engine

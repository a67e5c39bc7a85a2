#pragma once
// The collision world without scene nodes: colliders as plain records, trigger pairs, ray casts and
// sphere overlaps. PhysicsWorld drives it from the collider components.
//
// Every query runs on a uniform grid over the ground plane plus exact shape tests (WorldShape.h):
// for ~1,000 moving bodies that beats a general broadphase several times over (bench_physics
// measures stock Bullet beside it), and rays need no second copy of the colliders kept in step.
// The grids are rebuilt lazily, on the first query or step after something changed.
//
// Trigger events. Step() compares each enabled trigger's overlaps with the last step's and queues
// the leaves (first) and the enters, ordered by the trigger's creation, then the other collider's.
// Only non-trigger colliders whose layer collides with the trigger's are reported. Read the queue
// with NextEvent() after the step. Disabling or destroying a collider that is inside a trigger (or
// a trigger holding colliders) ends those overlaps at once: their leaves go to ImmediateEvents()
// for the caller to deliver while both colliders still exist. A pair whose enter was queued but not
// yet read ends silently; a leave still queued for the collider moves to the immediate list.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/SpatialGrid.h"
#include "engine/physics/WorldShape.h"

namespace engine {

class CollisionWorld {
public:
    CollisionWorld();
    ~CollisionWorld();
    CollisionWorld(const CollisionWorld&) = delete;
    CollisionWorld& operator=(const CollisionWorld&) = delete;

    // Colliders. `user` is handed back by User() (the component). New colliders start enabled.
    ColliderHandle Create(const ShapeParams& shape, const Pose& pose, int layer, bool trigger, void* user);
    void Destroy(ColliderHandle h);
    bool IsValid(ColliderHandle h) const;
    void* User(ColliderHandle h) const;
    void* UserAt(std::uint32_t index) const { return users_[index]; }  // a live slot's user

    void SetEnabled(ColliderHandle h, bool enabled);
    bool IsEnabled(ColliderHandle h) const;
    // Non-finite poses are refused (false) and the collider stays where it was.
    bool SetPose(ColliderHandle h, const Pose& pose);
    void SetShape(ColliderHandle h, const ShapeParams& shape);
    void SetLayer(ColliderHandle h, int layer);  // clamped to 0..31
    int Layer(ColliderHandle h) const;
    // Changing the flag ends the collider's current trigger overlaps (as disabling does).
    void SetTrigger(ColliderHandle h, bool trigger);
    bool IsTrigger(ColliderHandle h) const;
    const WorldShape& Shape(ColliderHandle h) const;

    // Layer collision matrix for triggers (symmetric; all pairs collide by default).
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;

    void SetCellSize(float size);

    // Finds trigger overlaps that began or ended since the last step and queues their events.
    void Step();
    // Next queued event of the last step that still holds (false when none is left).
    bool NextEvent(TriggerEvent& out);
    std::vector<TriggerEvent>& ImmediateEvents() { return immediate_; }

    // Closest hit along the ray within maxDistance (infinity allowed). A zero or non-finite
    // direction, a non-finite origin or a NaN/negative distance hits nothing. Rays that start inside
    // a shape do not hit it.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, QueryTriggers triggers,
                 RaycastHit& hit);
    // Colliders touching the sphere, written into out[0..capacity). When more are found than fit,
    // the earliest created ones are kept. A null buffer, zero capacity, a negative or non-finite
    // radius or a non-finite centre find nothing. Allocates nothing once the world has reached its size.
    OverlapResult OverlapSphere(Vector3 center, float radius, LayerMask mask, QueryTriggers triggers,
                                ColliderHandle* out, std::size_t capacity) {
        return OverlapSphereInto(center, radius, mask, triggers, out, capacity,
                                 [this](std::uint32_t i) { return HandleOf(i); });
    }
    // The same, writing convert(handle) (a component pointer, say) into the caller's buffer.
    template <class T, class Convert>
    OverlapResult OverlapSphereInto(Vector3 center, float radius, LayerMask mask, QueryTriggers triggers,
                                    T* out, std::size_t capacity, Convert&& convert);

    std::size_t ColliderCount() const { return live_; }
    // Creation number of a collider (0 for none): the order trigger events and overlaps follow.
    std::uint32_t Serial(ColliderHandle h) const {
        const Record* r = Get(h);
        return r ? r->serial : 0;
    }

private:
    struct Pair {
        std::uint32_t serial;  // other collider's creation number (the order of its events)
        std::uint32_t index;
        bool pending;  // entered in the last step, enter not yet read
    };
    struct Record {
        std::uint32_t generation = 0;
        std::uint32_t serial = 0;
        bool alive = false;
        bool enabled = false;
        bool trigger = false;
        int layer = 0;
        Pose pose;  // with the shape's first fields, all a sync of a walking body touches
        WorldShape world;
        ShapeParams params;
        void* user = nullptr;
        std::uint32_t pairStart = 0, pairCount = 0;  // this trigger's overlaps in pairs_[current_]
        std::uint32_t insideCount = 0;               // triggers that list this collider
    };

    Record* Get(ColliderHandle h);
    const Record* Get(ColliderHandle h) const;
    ColliderHandle HandleOf(std::uint32_t index) const { return {index, records_[index].generation}; }
    void EndOverlaps(std::uint32_t index);
    void IndexInside();
    // Rebuilds that grid if anything changed since (inline: most queries find it current).
    void EnsureGrid(bool triggers) {
        if (triggers ? triggersDirty_ : bodiesDirty_) RebuildGrid(triggers);
    }
    void RebuildGrid(bool triggers);
    GridProxy ProxyOf(std::uint32_t index) const;
    void Refile(std::uint32_t index);  // after a move: updates its grid, or marks it for a rebuild
    void MarkGridsDirty() { bodiesDirty_ = triggersDirty_ = true; }
    // Puts the smallest min(n, keep) of the keys first, in order (the rest are left in any order).
    static void SortKeys(std::uint64_t* keys, std::size_t n, std::size_t keep);
    // The exact test the grid leaves to the caller: a box against the sphere.
    auto BoxCheck(Vector3 center, float radius) const {
        return [this, center, radius](const GridProxy& c) {
            return SphereOverlaps(records_[c.id].world, center, radius);
        };
    }
    std::uint32_t NextStamp();  // an even stamp; the odd one after it is free too
    void AddTrigger(std::uint32_t index);
    void RemoveTrigger(std::uint32_t index);

    std::vector<Record> records_;  // slot 0 unused
    std::vector<void*> users_;     // records_[i].user packed, for queries converting many hits
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> triggers_;  // trigger slots in creation order
    std::vector<Pair> pairs_[2];
    int current_ = 0;
    std::vector<std::uint32_t> stamps_;  // per slot: the step's trigger had it inside / saw it again
    std::uint32_t stamp_ = 0;
    // The current pairs' positions by collider (insideStart_ per slot), with each one's trigger.
    std::vector<std::uint32_t> insideStart_, insideFill_, insideAt_, insideOwner_;
    bool insideIndexed_ = false;
    std::vector<TriggerEvent> events_;
    std::vector<TriggerEvent> enters_;
    std::size_t cursor_ = 0;
    std::vector<TriggerEvent> immediate_;
    std::vector<std::uint64_t> scratchKeys_;
    std::uint32_t collide_[kLayerCount];
    std::uint32_t nextSerial_ = 1;
    std::size_t live_ = 0;
    SpatialGrid bodies_;       // enabled non-trigger colliders
    SpatialGrid triggerGrid_;  // enabled triggers (overlaps that ask for them)
    bool bodiesDirty_ = true;
    bool triggersDirty_ = true;  // only queries that ask for triggers build their grid
};

template <class T, class Convert>
OverlapResult CollisionWorld::OverlapSphereInto(Vector3 center, float radius, LayerMask mask,
                                                QueryTriggers triggers, T* out, std::size_t capacity,
                                                Convert&& convert) {
    OverlapResult result;
    if (!out || capacity == 0 || !center.IsFinite() || !std::isfinite(radius) || radius < 0 || mask == 0)
        return result;
    EnsureGrid(false);
    if (triggers == QueryTriggers::Collide) EnsureGrid(true);
    const bool withTriggers = triggers == QueryTriggers::Collide;
    // Every hit as its creation number above its slot, one integer each, ordered once at the end:
    // room for every collider of the grids asked (grows with the world, then never).
    const std::size_t room = bodies_.Size() + (withTriggers ? triggerGrid_.Size() : 0) + 4;
    if (scratchKeys_.size() < room) scratchKeys_.resize(room);
    std::uint64_t* keys = scratchKeys_.data();
    std::size_t n = bodies_.QuerySphere(center, radius, mask, keys, BoxCheck(center, radius));
    if (withTriggers) n += triggerGrid_.QuerySphere(center, radius, mask, keys + n, BoxCheck(center, radius));
    result.found = std::uint32_t(n);
    SortKeys(keys, n, capacity);
    n = std::min(n, capacity);  // the earliest created
    for (std::size_t i = 0; i < n; ++i) out[i] = convert(std::uint32_t(keys[i]));
    result.count = std::uint32_t(n);
    return result;
}

}  // namespace engine

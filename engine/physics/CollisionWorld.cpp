#include "engine/physics/CollisionWorld.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace engine {

namespace {

bool IsFinite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

constexpr std::size_t kShapeStorage =
    std::max({sizeof(btSphereShape), sizeof(btBoxShape), sizeof(btCapsuleShape), sizeof(btCapsuleShapeX),
              sizeof(btCapsuleShapeZ)});
// Bullet cannot ray-test shapes of zero size; they get this much instead.
constexpr float kMinBulletExtent = 1e-4f;

}  // namespace

// Bullet's copy of one collider, for ray casts. The shape is rebuilt in place when its dimensions
// change (a spawning unit's scale tween), so that costs no allocation either.
struct CollisionWorld::Body {
    btCollisionObject object;
    alignas(16) unsigned char storage[kShapeStorage];
    btConvexShape* shape = nullptr;
    ColliderShape kind = ColliderShape::Sphere;
    int direction = -1;
    Vector3 dims{-1, -1, -1};

    ~Body() { DestroyShape(); }
    void DestroyShape() {
        if (shape) shape->~btConvexShape();
        shape = nullptr;
    }
    void Update(const WorldShape& w) {
        Vector3 d =
            w.kind == ColliderShape::Box ? w.halfExtents : Vector3{w.radius, Vector3::Distance(w.a, w.b), 0};
        if (!shape || w.kind != kind || w.direction != direction || !(d == dims)) {
            DestroyShape();
            kind = w.kind;
            direction = w.direction;
            dims = d;
            float r = std::max(w.radius, kMinBulletExtent);
            switch (w.kind) {
                case ColliderShape::Sphere:
                    shape = new (storage) btSphereShape(r);
                    break;
                case ColliderShape::Box: {
                    Vector3 h{std::max(d.x, kMinBulletExtent), std::max(d.y, kMinBulletExtent),
                              std::max(d.z, kMinBulletExtent)};
                    auto* box = new (storage) btBoxShape(ToBt(h));
                    // Bullet rounds a box's corners by its margin; keep it below the thinnest side.
                    box->setMargin(std::min(box->getMargin(), std::min({h.x, h.y, h.z}) * 0.5f));
                    shape = box;
                    break;
                }
                case ColliderShape::Capsule:
                    if (w.direction == 0)
                        shape = new (storage) btCapsuleShapeX(r, d.y);
                    else if (w.direction == 2)
                        shape = new (storage) btCapsuleShapeZ(r, d.y);
                    else
                        shape = new (storage) btCapsuleShape(r, d.y);
                    break;
            }
            object.setCollisionShape(shape);
        }
        btTransform t(btQuaternion(w.rotation.x, w.rotation.y, w.rotation.z, w.rotation.w), ToBt(w.center));
        object.setWorldTransform(t);
    }
};

// Two worlds: rays mostly skip triggers, and the wide detector spheres would crowd the body tree.
struct CollisionWorld::Bullet {
    struct World {
        btNullPairCache pairs;  // nothing reads Bullet's pairs: triggers come from the grid
        btDbvtBroadphase broadphase{&pairs};
        btCollisionWorld world;
        World(btCollisionDispatcher* d, btCollisionConfiguration* c) : world(d, &broadphase, c) {
            // A moved proxy would otherwise be collided against both trees at once to find pairs
            // that nobody reads: that search was most of the cost of a ray after movement.
            broadphase.m_deferedcollide = true;
        }
    };
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    World bodies{&dispatcher, &config};
    World triggers{&dispatcher, &config};
    btCollisionWorld& For(bool trigger) { return trigger ? triggers.world : bodies.world; }
};

CollisionWorld::CollisionWorld() : bullet_(std::make_unique<Bullet>()) {
    records_.resize(1);
    std::fill(std::begin(collide_), std::end(collide_), kAllLayers);
}

CollisionWorld::~CollisionWorld() {
    for (Record& r : records_)
        if (r.body && r.alive) bullet_->For(r.trigger).removeCollisionObject(&r.body->object);
}

CollisionWorld::Record* CollisionWorld::Get(ColliderHandle h) {
    if (h.index == 0 || h.index >= records_.size()) return nullptr;
    Record& r = records_[h.index];
    return r.alive && r.generation == h.generation ? &r : nullptr;
}

const CollisionWorld::Record* CollisionWorld::Get(ColliderHandle h) const {
    return const_cast<CollisionWorld*>(this)->Get(h);
}

bool CollisionWorld::IsValid(ColliderHandle h) const {
    return Get(h) != nullptr;
}
void* CollisionWorld::User(ColliderHandle h) const {
    const Record* r = Get(h);
    return r ? r->user : nullptr;
}

ColliderHandle CollisionWorld::Create(const ShapeParams& shape, const Pose& pose, int layer, bool trigger,
                                      void* user) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = std::uint32_t(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[index];
    r.alive = true;
    r.enabled = true;
    r.trigger = trigger;
    r.layer = std::clamp(layer, 0, kLayerCount - 1);
    r.serial = nextSerial_++;
    r.params = shape;
    r.pose = {Vector3::Zero(), Quaternion::Identity(), Vector3::One()};
    if (pose.position.IsFinite() && IsFinite(pose.rotation) && pose.scale.IsFinite()) r.pose = pose;
    r.world = WorldShape::Resolve(shape, r.pose);
    r.user = user;
    r.pairStart = r.pairCount = r.insideCount = 0;
    r.bulletDirty = false;  // a stale entry of the slot's last collider may sit in the other list
    if (!r.body) r.body = std::make_unique<Body>();
    r.body->Update(r.world);
    r.body->object.setUserIndex(int(index));
    bullet_->For(trigger).addCollisionObject(&r.body->object);
    if (trigger) AddTrigger(index);
    ++live_;
    MarkMoved(index);
    return HandleOf(index);
}

void CollisionWorld::Destroy(ColliderHandle h) {
    Record* r = Get(h);
    if (!r) return;
    EndOverlaps(h.index);
    if (r->trigger) RemoveTrigger(h.index);
    bullet_->For(r->trigger).removeCollisionObject(&r->body->object);
    r->alive = false;
    r->enabled = false;
    r->user = nullptr;
    ++r->generation;
    free_.push_back(h.index);
    --live_;
    MarkGridsDirty();
    boundsDirty_ = true;
}

void CollisionWorld::SetEnabled(ColliderHandle h, bool enabled) {
    Record* r = Get(h);
    if (!r || r->enabled == enabled) return;
    if (!enabled) EndOverlaps(h.index);
    r->enabled = enabled;
    MarkMoved(h.index);
}

bool CollisionWorld::IsEnabled(ColliderHandle h) const {
    const Record* r = Get(h);
    return r && r->enabled;
}

bool CollisionWorld::SetPose(ColliderHandle h, const Pose& pose) {
    Record* r = Get(h);
    if (!r) return false;
    if (!pose.position.IsFinite() || !IsFinite(pose.rotation) || !pose.scale.IsFinite()) return false;
    if (pose.position == r->pose.position && pose.rotation == r->pose.rotation && pose.scale == r->pose.scale)
        return true;
    r->pose = pose;
    r->world = WorldShape::Resolve(r->params, pose);
    MarkMoved(h.index);
    return true;
}

void CollisionWorld::SetShape(ColliderHandle h, const ShapeParams& shape) {
    Record* r = Get(h);
    if (!r) return;
    r->params = shape;
    r->world = WorldShape::Resolve(shape, r->pose);
    MarkMoved(h.index);
}

void CollisionWorld::SetLayer(ColliderHandle h, int layer) {
    Record* r = Get(h);
    if (!r) return;
    layer = std::clamp(layer, 0, kLayerCount - 1);
    if (layer == r->layer) return;
    r->layer = layer;
    MarkGridsDirty();  // the grid's cells hold the layer
}

int CollisionWorld::Layer(ColliderHandle h) const {
    const Record* r = Get(h);
    return r ? r->layer : 0;
}

void CollisionWorld::SetTrigger(ColliderHandle h, bool trigger) {
    Record* r = Get(h);
    if (!r || r->trigger == trigger) return;
    EndOverlaps(h.index);
    bullet_->For(r->trigger).removeCollisionObject(&r->body->object);
    r->trigger = trigger;
    bullet_->For(trigger).addCollisionObject(&r->body->object);
    r->bulletDirty = false;  // now due in the other world's list
    MarkMoved(h.index);      // it moves to the other grid and Bullet world
    if (trigger)
        AddTrigger(h.index);
    else
        RemoveTrigger(h.index);
}

bool CollisionWorld::IsTrigger(ColliderHandle h) const {
    const Record* r = Get(h);
    return r && r->trigger;
}

const WorldShape& CollisionWorld::Shape(ColliderHandle h) const {
    static const WorldShape none;
    const Record* r = Get(h);
    return r ? r->world : none;
}

void CollisionWorld::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    if (collide) {
        collide_[a] |= LayerBit(b);
        collide_[b] |= LayerBit(a);
    } else {
        collide_[a] &= ~LayerBit(b);
        collide_[b] &= ~LayerBit(a);
    }
}

bool CollisionWorld::LayersCollide(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return (collide_[a] & LayerBit(b)) != 0;
}

void CollisionWorld::SetCellSize(float size) {
    bodies_.SetCellSize(size);
    triggerGrid_.SetCellSize(size);
    MarkGridsDirty();
}

void CollisionWorld::AddTrigger(std::uint32_t index) {
    std::uint32_t serial = records_[index].serial;
    auto at = std::lower_bound(triggers_.begin(), triggers_.end(), serial,
                               [&](std::uint32_t i, std::uint32_t s) { return records_[i].serial < s; });
    triggers_.insert(at, index);
    records_[index].pairCount = 0;
}

void CollisionWorld::RemoveTrigger(std::uint32_t index) {
    auto it = std::find(triggers_.begin(), triggers_.end(), index);
    if (it != triggers_.end()) triggers_.erase(it);
}

void CollisionWorld::MarkMoved(std::uint32_t index) {
    MarkGridsDirty();
    boundsDirty_ = true;
    Record& r = records_[index];
    if (!r.bulletDirty) {
        r.bulletDirty = true;
        bulletDirty_[r.trigger ? 1 : 0].push_back(index);
    }
}

void CollisionWorld::EndOverlaps(std::uint32_t index) {
    Record& x = records_[index];
    const ColliderHandle self = HandleOf(index);
    // Leaves of the last step not yet read are delivered now, while the collider still exists.
    for (std::size_t i = cursor_; i < events_.size(); ++i) {
        TriggerEvent& e = events_[i];
        if (e.kind == TriggerEventKind::Exit && (e.trigger == self || e.other == self)) {
            immediate_.push_back(e);
            e.trigger = {};
        }
    }
    std::vector<Pair>& pairs = pairs_[current_];
    if (x.trigger) {
        // Its pairs are kept in the order the grid found them; the leaves go in creation order.
        Pair* begin = pairs.data() + x.pairStart;
        std::sort(begin, begin + x.pairCount,
                  [](const Pair& a, const Pair& b) { return a.serial < b.serial; });
        for (std::uint32_t i = x.pairStart; i < x.pairStart + x.pairCount; ++i) {
            const Pair& p = pairs[i];
            --records_[p.index].insideCount;
            if (!p.pending) immediate_.push_back({TriggerEventKind::Exit, self, HandleOf(p.index)});
        }
        x.pairCount = 0;
    }
    for (std::size_t k = 0; k < triggers_.size() && x.insideCount > 0; ++k) {
        Record& t = records_[triggers_[k]];
        Pair* begin = pairs.data() + t.pairStart;
        Pair* end = begin + t.pairCount;
        Pair* found = std::find_if(begin, end, [&](const Pair& p) { return p.index == index; });
        if (found == end) continue;
        if (!found->pending) immediate_.push_back({TriggerEventKind::Exit, HandleOf(triggers_[k]), self});
        std::copy(found + 1, end, found);
        --t.pairCount;
        --x.insideCount;
    }
}

void CollisionWorld::EnsureGrid(bool triggers) {
    bool& dirty = triggers ? triggersDirty_ : bodiesDirty_;
    if (!dirty) return;
    SpatialGrid& grid = triggers ? triggerGrid_ : bodies_;
    grid.Clear();
    for (std::uint32_t i = 1; i < records_.size(); ++i) {
        const Record& r = records_[i];
        if (!r.alive || !r.enabled || r.trigger != triggers) continue;
        const WorldShape& w = r.world;
        const GridProxy proxy{i,   r.serial, LayerBit(r.layer), w.kind != ColliderShape::Box,
                              w.a, w.b,      w.radius};
        grid.Add(proxy, w.boundsMin, w.boundsMax);
    }
    grid.Build();
    dirty = false;
}

std::uint32_t CollisionWorld::NextStamp() {
    if (stamp_ >= 0xFFFFFFF0u) {  // wrapped: old stamps could read as current
        std::fill(stamps_.begin(), stamps_.end(), 0u);
        stamp_ = 0;
    }
    stamp_ += 2;
    return stamp_;
}

void CollisionWorld::Step() {
    events_.clear();
    enters_.clear();
    cursor_ = 0;
    EnsureGrid(false);
    if (stamps_.size() < records_.size()) stamps_.resize(records_.size(), 0u);
    const std::vector<Pair>& old = pairs_[current_];
    std::vector<Pair>& next = pairs_[1 - current_];
    next.clear();
    auto bySerial = [this](const TriggerEvent& a, const TriggerEvent& b) {
        return records_[a.other.index].serial < records_[b.other.index].serial;
    };
    for (std::uint32_t ti : triggers_) {
        Record& t = records_[ti];
        const std::uint32_t oldStart = t.pairStart, oldEnd = t.pairStart + t.pairCount;
        t.pairStart = std::uint32_t(next.size());
        t.pairCount = 0;
        if (!t.enabled) continue;
        // Stamps tell the colliders that were inside last step from those seen inside again; the
        // others found are entering. Nothing is sorted but the few events.
        const std::uint32_t inside = NextStamp(), seen = inside + 1;
        for (std::uint32_t i = oldStart; i < oldEnd; ++i) stamps_[old[i].index] = inside;
        const ColliderHandle self = HandleOf(ti);
        const std::size_t firstEnter = enters_.size();
        const std::uint32_t mask = collide_[t.layer];
        const WorldShape& tw = t.world;
        auto visit = [&](const GridProxy& c, bool touches) __attribute__((always_inline)) {
            if (!touches) return;
            std::uint32_t& stamp = stamps_[c.id];
            if (stamp == seen) return;
            const bool entering = stamp != inside;
            stamp = seen;
            next.push_back({c.serial, c.id, entering});
            if (!entering) return;
            ++records_[c.id].insideCount;
            enters_.push_back({TriggerEventKind::Enter, self, HandleOf(c.id)});
        };
        // The grid has tested the bounds already, as ShapesOverlap would first.
        if (tw.kind == ColliderShape::Sphere)
            bodies_.QuerySphere(
                tw.center, tw.radius, [&](const GridProxy& c) __attribute__((always_inline)) {
                    visit(c, (mask & c.layerBit) && SphereTouches(c, tw.center, tw.radius));
                });
        else
            bodies_.Query(tw.boundsMin, tw.boundsMax, [&](const GridProxy& c) {
                visit(c, (mask & c.layerBit) && ShapesOverlap(tw, records_[c.id].world));
            });
        const std::size_t firstExit = events_.size();
        for (std::uint32_t i = oldStart; i < oldEnd; ++i)
            if (stamps_[old[i].index] != seen) {
                --records_[old[i].index].insideCount;
                events_.push_back({TriggerEventKind::Exit, self, HandleOf(old[i].index)});
            }
        // Leaves and enters each in the other collider's creation order.
        std::sort(events_.begin() + std::ptrdiff_t(firstExit), events_.end(), bySerial);
        std::sort(enters_.begin() + std::ptrdiff_t(firstEnter), enters_.end(), bySerial);
        t.pairCount = std::uint32_t(next.size()) - t.pairStart;
    }
    current_ = 1 - current_;
    events_.insert(events_.end(), enters_.begin(), enters_.end());
}

bool CollisionWorld::NextEvent(TriggerEvent& out) {
    while (cursor_ < events_.size()) {
        const TriggerEvent e = events_[cursor_++];
        if (e.trigger.IsNull()) continue;  // already delivered as an immediate leave
        if (e.kind == TriggerEventKind::Enter) {
            // The pair may have ended since the step (a collider disabled by an earlier listener).
            Record* t = Get(e.trigger);
            if (!t || !Get(e.other)) continue;
            Pair* begin = pairs_[current_].data() + t->pairStart;
            Pair* end = begin + t->pairCount;
            Pair* p = std::find_if(begin, end, [&](const Pair& q) { return q.index == e.other.index; });
            if (p == end || !p->pending) continue;
            p->pending = false;
        }
        out = e;
        return true;
    }
    return false;
}

void CollisionWorld::SyncBullet(bool withTriggers) {
    // Triggers reach Bullet only when a ray asks for them: most rays never do.
    for (int world = 0; world < (withTriggers ? 2 : 1); ++world) {
        for (std::uint32_t i : bulletDirty_[world]) {
            Record& r = records_[i];
            if (r.trigger != (world == 1)) continue;  // moved to the other world meanwhile
            r.bulletDirty = false;
            if (!r.alive || !r.enabled) continue;
            r.body->Update(r.world);
            bullet_->For(r.trigger).updateSingleAabb(&r.body->object);
        }
        bulletDirty_[world].clear();
    }
    if (!boundsDirty_) return;
    boundsEmpty_ = true;
    for (std::uint32_t i = 1; i < records_.size(); ++i) {
        const Record& r = records_[i];
        if (!r.alive || !r.enabled) continue;
        if (boundsEmpty_) {
            boundsMin_ = r.world.boundsMin;
            boundsMax_ = r.world.boundsMax;
            boundsEmpty_ = false;
            continue;
        }
        boundsMin_ = {std::min(boundsMin_.x, r.world.boundsMin.x),
                      std::min(boundsMin_.y, r.world.boundsMin.y),
                      std::min(boundsMin_.z, r.world.boundsMin.z)};
        boundsMax_ = {std::max(boundsMax_.x, r.world.boundsMax.x),
                      std::max(boundsMax_.y, r.world.boundsMax.y),
                      std::max(boundsMax_.z, r.world.boundsMax.z)};
    }
    boundsDirty_ = false;
}

bool CollisionWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                             QueryTriggers triggers, RaycastHit& hit) {
    if (!origin.IsFinite() || !direction.IsFinite() || std::isnan(maxDistance) || maxDistance < 0)
        return false;
    const float len = direction.Magnitude();
    if (!(len > 1e-12f) || !std::isfinite(len) || mask == 0) return false;
    const Vector3 dir = direction / len;
    SyncBullet(triggers == QueryTriggers::Collide);
    if (boundsEmpty_) return false;

    // Clip the ray to the box around every collider: Bullet's convex ray tests lose precision on
    // segments billions of units long (the placement ray is cast 2^31 units).
    float t0 = 0, t1 = maxDistance;
    const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {dir.x, dir.y, dir.z};
    const float lo[3] = {boundsMin_.x - 1, boundsMin_.y - 1, boundsMin_.z - 1};
    const float hi[3] = {boundsMax_.x + 1, boundsMax_.y + 1, boundsMax_.z + 1};
    for (int a = 0; a < 3; ++a) {
        if (std::fabs(d[a]) < 1e-12f) {
            if (o[a] < lo[a] || o[a] > hi[a]) return false;
            continue;
        }
        float ta = (lo[a] - o[a]) / d[a], tb = (hi[a] - o[a]) / d[a];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
    }
    if (t0 > t1) return false;

    // A local class shares the member function's access to the records.
    struct Filter : btCollisionWorld::ClosestRayResultCallback {
        Filter(const btVector3& from, const btVector3& to, const std::vector<Record>& recs, LayerMask m,
               bool trig)
            : ClosestRayResultCallback(from, to), records(recs), layers(m), withTriggers(trig) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const Record& r = records[std::size_t(object->getUserIndex())];
            return r.alive && r.enabled && (layers & LayerBit(r.layer)) && (withTriggers || !r.trigger);
        }
        const std::vector<Record>& records;
        LayerMask layers;
        bool withTriggers;
    };
    const btVector3 from = ToBt(origin + dir * t0), to = ToBt(origin + dir * t1);
    Filter bodies(from, to, records_, mask, false), withTriggers(from, to, records_, mask, true);
    bullet_->bodies.world.rayTest(from, to, bodies);
    const Filter* best = &bodies;
    if (triggers == QueryTriggers::Collide) {
        bullet_->triggers.world.rayTest(from, to, withTriggers);
        if (withTriggers.hasHit() &&
            (!bodies.hasHit() || withTriggers.m_closestHitFraction < bodies.m_closestHitFraction))
            best = &withTriggers;
    }
    const Filter& cb = *best;
    if (!cb.hasHit()) return false;
    const auto index = std::uint32_t(cb.m_collisionObject->getUserIndex());
    hit.distance = t0 + cb.m_closestHitFraction * (t1 - t0);
    hit.point = origin + dir * hit.distance;
    Vector3 n = FromBt(cb.m_hitNormalWorld).Normalized();
    hit.normal = Vector3::Dot(n, dir) > 0 ? -n : n;
    hit.collider = HandleOf(index);
    return true;
}

}  // namespace engine

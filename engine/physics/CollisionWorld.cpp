#include "engine/physics/CollisionWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

bool IsFinite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace

CollisionWorld::CollisionWorld() {
    records_.resize(1);
    users_.resize(1);
    std::fill(std::begin(collide_), std::end(collide_), kAllLayers);
}

CollisionWorld::~CollisionWorld() = default;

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
        users_.push_back(nullptr);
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
    users_[index] = user;
    r.pairStart = r.pairCount = r.insideCount = 0;
    if (trigger) AddTrigger(index);
    ++live_;
    MarkGridsDirty();
    return HandleOf(index);
}

void CollisionWorld::Destroy(ColliderHandle h) {
    Record* r = Get(h);
    if (!r) return;
    EndOverlaps(h.index);
    if (r->trigger) RemoveTrigger(h.index);
    r->alive = false;
    r->enabled = false;
    r->user = nullptr;
    users_[h.index] = nullptr;
    ++r->generation;
    free_.push_back(h.index);
    --live_;
    MarkGridsDirty();
}

void CollisionWorld::SetEnabled(ColliderHandle h, bool enabled) {
    Record* r = Get(h);
    if (!r || r->enabled == enabled) return;
    if (!enabled) EndOverlaps(h.index);
    r->enabled = enabled;
    MarkGridsDirty();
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
    // Walking bodies keep their rotation and scale: moving the resolved shape is enough.
    if (pose.rotation == r->pose.rotation && pose.scale == r->pose.scale)
        r->world.MoveTo(pose.position);
    else
        r->world = WorldShape::Resolve(r->params, pose);
    r->pose = pose;
    Refile(h.index);
    return true;
}

void CollisionWorld::SetShape(ColliderHandle h, const ShapeParams& shape) {
    Record* r = Get(h);
    if (!r) return;
    r->params = shape;
    r->world = WorldShape::Resolve(shape, r->pose);
    MarkGridsDirty();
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
    r->trigger = trigger;
    MarkGridsDirty();  // it moves to the other grid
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
    // An ended pair stays in place as a hole (index 0): nothing is moved, so the positions in
    // insideAt_ hold until the next step.
    std::vector<Pair>& pairs = pairs_[current_];
    if (x.trigger) {
        // Its pairs are kept in the order the grid found them; the leaves go in creation order.
        Pair* begin = pairs.data() + x.pairStart;
        std::sort(begin, begin + x.pairCount,
                  [](const Pair& a, const Pair& b) { return a.serial < b.serial; });
        for (Pair* p = begin; p != begin + x.pairCount; ++p) {
            if (p->index == 0) continue;
            --records_[p->index].insideCount;
            if (!p->pending) immediate_.push_back({TriggerEventKind::Exit, self, HandleOf(p->index)});
            p->index = 0;
        }
        x.pairCount = 0;
    }
    if (x.insideCount == 0) return;
    // The triggers holding it, found through the index of the step's pairs by collider (built once
    // a step, when the first collider inside anything leaves early): thousands dying inside
    // detectors in one frame cost their own pairs, not every trigger's each.
    if (!insideIndexed_) IndexInside();
    const std::uint32_t* at = insideAt_.data();
    for (std::uint32_t k = insideStart_[index]; k < insideStart_[index + 1] && x.insideCount > 0; ++k) {
        Pair& p = pairs[at[k]];
        if (p.index != index) continue;  // ended since the index was built
        if (!p.pending) immediate_.push_back({TriggerEventKind::Exit, HandleOf(insideOwner_[k]), self});
        p.index = 0;
        --x.insideCount;
    }
}

void CollisionWorld::IndexInside() {
    // Counting sort of the pairs' positions by collider; a collider's positions come in the
    // triggers' creation order, as the step laid the pairs out.
    const std::vector<Pair>& pairs = pairs_[current_];
    insideStart_.assign(records_.size() + 1, 0);
    for (const Pair& p : pairs)
        if (p.index != 0) ++insideStart_[p.index + 1];
    for (std::size_t i = 1; i < insideStart_.size(); ++i) insideStart_[i] += insideStart_[i - 1];
    if (insideAt_.size() < pairs.size()) {
        insideAt_.resize(pairs.size());
        insideOwner_.resize(pairs.size());
    }
    insideFill_.assign(insideStart_.begin(), insideStart_.end() - 1);
    for (std::uint32_t ti : triggers_) {
        const Record& t = records_[ti];
        for (std::uint32_t i = t.pairStart; i < t.pairStart + t.pairCount; ++i) {
            const std::uint32_t other = pairs[i].index;
            if (other == 0) continue;
            const std::uint32_t k = insideFill_[other]++;
            insideAt_[k] = i;
            insideOwner_[k] = ti;
        }
    }
    insideIndexed_ = true;
}

void CollisionWorld::RebuildGrid(bool triggers) {
    bool& dirty = triggers ? triggersDirty_ : bodiesDirty_;
    SpatialGrid& grid = triggers ? triggerGrid_ : bodies_;
    grid.Clear();
    for (std::uint32_t i = 1; i < records_.size(); ++i) {
        const Record& r = records_[i];
        if (!r.alive || !r.enabled || r.trigger != triggers) continue;
        grid.Add(ProxyOf(i), r.world.boundsMin, r.world.boundsMax);
    }
    grid.Build();
    dirty = false;
}

GridProxy CollisionWorld::ProxyOf(std::uint32_t index) const {
    const Record& r = records_[index];
    const WorldShape& w = r.world;
    return {index, r.serial, LayerBit(r.layer), w.kind != ColliderShape::Box, Segment(w.a, w.b), w.radius};
}

void CollisionWorld::Refile(std::uint32_t index) {
    const Record& r = records_[index];
    if (!r.enabled) return;  // in no grid
    // A grid waiting for its rebuild takes the new shape then; a built one is updated in place.
    bool& dirty = r.trigger ? triggersDirty_ : bodiesDirty_;
    SpatialGrid& grid = r.trigger ? triggerGrid_ : bodies_;
    if (!dirty && !grid.Move(ProxyOf(index), r.world.boundsMin, r.world.boundsMax)) dirty = true;
}

void CollisionWorld::SortKeys(std::uint64_t* keys, std::size_t n, std::size_t keep) {
    constexpr std::size_t kFew = 64;  // a detector's dozen or so; more is a huge radius
    if (n > kFew) {
        std::partial_sort(keys, keys + std::min(n, keep), keys + n);
        return;
    }
    // Creation numbers are unique, so each key's place is the count of smaller ones: n * n
    // comparisons, four at a time and without a branch to mispredict, beat an insertion sort's
    // unpredictable shifts at these sizes.
    alignas(16) std::uint32_t serial[kFew + 3];
    std::uint64_t sorted[kFew];
    for (std::size_t i = 0; i < n; ++i)
        serial[i] = std::uint32_t(keys[i] >> 32) ^ 0x80000000u;       // signed order
    for (std::size_t i = n; i < n + 3; ++i) serial[i] = 0x7FFFFFFFu;  // never smaller
#if defined(__SSE2__)
    for (std::size_t i = 0; i < n; ++i) {
        const __m128i mine = _mm_set1_epi32(int(serial[i]));
        __m128i count = _mm_setzero_si128();
        for (std::size_t j = 0; j < n; j += 4)
            count = _mm_sub_epi32(
                count, _mm_cmpgt_epi32(mine, _mm_load_si128(reinterpret_cast<const __m128i*>(serial + j))));
        count = _mm_add_epi32(count, _mm_shuffle_epi32(count, 0x4E));
        count = _mm_add_epi32(count, _mm_shuffle_epi32(count, 0xB1));
        sorted[_mm_cvtsi128_si32(count)] = keys[i];
    }
#else
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t place = 0;
        for (std::size_t j = 0; j < n; ++j)
            place += std::int32_t(serial[j]) < std::int32_t(serial[i]) ? 1 : 0;
        sorted[place] = keys[i];
    }
#endif
    std::copy(sorted, sorted + std::min(n, keep), keys);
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
    insideIndexed_ = false;
    events_.clear();
    enters_.clear();
    cursor_ = 0;
    EnsureGrid(false);
    if (stamps_.size() < records_.size()) stamps_.resize(records_.size(), 0u);
    if (scratchKeys_.size() < bodies_.Size() + 4) scratchKeys_.resize(bodies_.Size() + 4);
    std::uint64_t* keys = scratchKeys_.data();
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
        for (std::uint32_t i = oldStart; i < oldEnd; ++i) stamps_[old[i].index] = inside;  // holes: slot 0
        const ColliderHandle self = HandleOf(ti);
        const std::size_t firstEnter = enters_.size();
        const std::uint32_t mask = collide_[t.layer];
        const WorldShape& tw = t.world;
        auto visit = [&](std::uint32_t id, std::uint32_t serial) __attribute__((always_inline)) {
            std::uint32_t& stamp = stamps_[id];
            if (stamp == seen) return;
            const bool entering = stamp != inside;
            stamp = seen;
            next.push_back({serial, id, entering});
            if (!entering) return;
            ++records_[id].insideCount;
            enters_.push_back({TriggerEventKind::Enter, self, HandleOf(id)});
        };
        // The grid has tested the bounds already, as ShapesOverlap would first.
        if (tw.kind == ColliderShape::Sphere) {
            const std::size_t n =
                bodies_.QuerySphere(tw.center, tw.radius, mask, keys, BoxCheck(tw.center, tw.radius));
            for (std::size_t k = 0; k < n; ++k) visit(std::uint32_t(keys[k]), std::uint32_t(keys[k] >> 32));
        } else {
            bodies_.Query(tw.boundsMin, tw.boundsMax, [&](const GridProxy& c) {
                if ((mask & c.layerBit) && ShapesOverlap(tw, records_[c.id].world)) visit(c.id, c.serial);
            });
        }
        const std::size_t firstExit = events_.size();
        for (std::uint32_t i = oldStart; i < oldEnd; ++i)
            if (old[i].index != 0 && stamps_[old[i].index] != seen) {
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

bool CollisionWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                             QueryTriggers triggers, RaycastHit& hit) {
    if (!origin.IsFinite() || !direction.IsFinite() || std::isnan(maxDistance) || maxDistance < 0)
        return false;
    const float len = direction.Magnitude();
    if (!(len > 1e-12f) || !std::isfinite(len) || mask == 0) return false;
    const Vector3 dir = direction / len;
    const bool withTriggers = triggers == QueryTriggers::Collide;
    EnsureGrid(false);
    if (withTriggers) EnsureGrid(true);

    // Clip the ray to the box around every collider it may hit, so a ray cast billions of units
    // (the placement ray is cast 2^31) walks only the populated rows and keeps its precision.
    Vector3 lo, hi, tlo, thi;
    bool any = bodies_.Bounds(lo, hi);
    if (withTriggers && triggerGrid_.Bounds(tlo, thi)) {
        if (!any) lo = tlo, hi = thi;
        lo = {std::min(lo.x, tlo.x), std::min(lo.y, tlo.y), std::min(lo.z, tlo.z)};
        hi = {std::max(hi.x, thi.x), std::max(hi.y, thi.y), std::max(hi.z, thi.z)};
        any = true;
    }
    if (!any) return false;
    float t0 = 0, t1 = maxDistance;
    const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {dir.x, dir.y, dir.z};
    const float bl[3] = {lo.x - 1, lo.y - 1, lo.z - 1}, bh[3] = {hi.x + 1, hi.y + 1, hi.z + 1};
    for (int a = 0; a < 3; ++a) {
        if (std::fabs(d[a]) < 1e-12f) {
            if (o[a] < bl[a] || o[a] > bh[a]) return false;
            continue;
        }
        float ta = (bl[a] - o[a]) / d[a], tb = (bh[a] - o[a]) / d[a];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
    }
    if (t0 > t1) return false;

    // From the clipped start, which lies outside every shape when the origin does.
    const Vector3 start = origin + dir * t0;
    float limit = t1 - t0;
    std::uint32_t best = 0, bestSerial = 0;
    Vector3 bestNormal;
    auto visit = [&](const GridProxy& c) {
        if (!(mask & c.layerBit)) return;
        float t;
        Vector3 n;
        if (!RayHitsShape(records_[c.id].world, start, dir, limit, t, n)) return;
        // The nearest; between equals the earliest created, so the answer does not hang on the walk.
        if (best != 0 && (t > limit || (t == limit && c.serial >= bestSerial))) return;
        best = c.id;
        bestSerial = c.serial;
        bestNormal = n;
        limit = t;
    };
    bodies_.QueryRay(start, dir, limit, visit);
    if (withTriggers) triggerGrid_.QueryRay(start, dir, limit, visit);
    if (best == 0) return false;
    hit.distance = t0 + limit;
    hit.point = origin + dir * hit.distance;
    hit.normal = Vector3::Dot(bestNormal, dir) > 0 ? -bestNormal : bestNormal;
    hit.collider = HandleOf(best);
    return true;
}

}  // namespace engine

#include "engine/navigation/Crowd.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// Sections: agent and mesh slots · registration · agent calls · path service · steering · mesh
// constraint.
// ---------------------------------------------------------------------------------------------

namespace {

constexpr int kMaxCorners = 3;

struct QueueEntry {
    int index;
    std::uint32_t generation;
};

inline Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}
inline float FlatSqr(Vector3 v) {
    return v.x * v.x + v.z * v.z;
}
inline Vector3 FromDt(const float* p) {
    return {p[0], p[1], p[2]};
}

bool FiniteParams(const CrowdAgentParams& p) {
    return std::isfinite(p.radius) && std::isfinite(p.height) && std::isfinite(p.speed) &&
           std::isfinite(p.acceleration) && std::isfinite(p.stoppingDistance);
}

}  // namespace

std::string CrowdAgentParams::Problem() const {
    if (!FiniteParams(*this)) return "agent settings must be finite";
    if (radius <= 0 || height <= 0) return "agent radius and height must be positive";
    if (speed < 0 || acceleration < 0 || stoppingDistance < 0)
        return "agent speed, acceleration and stopping distance must not be negative";
    return {};
}

struct Crowd::MeshSlot {
    NavMesh* mesh = nullptr;
    std::uint32_t version = 0;
    std::vector<RouteField> fields;
};

struct Crowd::Slot {
    CrowdAgent agent;
    std::uint32_t generation = 0;
    bool alive = false;
    bool queued = false;
    bool truncated = false;  // the corridor was cut at maxPath; ask again near its end
    bool forceCorners = false;
    MeshSlot* meshSlot = nullptr;
    std::unique_ptr<dtPathCorridor> corridor;
    Vector3 requested;
    unsigned int requestedRef = 0;
    std::uint64_t requestTick = 0;
    float corners[kMaxCorners * 3] = {};
    unsigned char cornerFlags[kMaxCorners] = {};
    dtPolyRef cornerPolys[kMaxCorners] = {};
    int cornerCount = 0;
    float tail = 0;        // path length from the first corner to the end of the corridor
    bool blocked = false;  // the mesh's edge cut its last step short
    // The corridor's ends and length as of its last change (Mirror): the per-tick checks read these
    // beside the rest of the slot instead of the corridor's own arrays elsewhere on the heap.
    dtPolyRef firstPoly = 0;
    dtPolyRef lastPoly = 0;
    int pathCount = 0;

    void Mirror() {
        firstPoly = corridor->getFirstPoly();
        lastPoly = corridor->getLastPoly();
        pathCount = corridor->getPathCount();
    }
};

Crowd::Crowd(CrowdSettings settings) : settings_(settings) {
    settings_.maxPath = std::max(settings_.maxPath, 8);
    settings_.maxNeighbours = std::clamp(settings_.maxNeighbours, 1, 64);
    settings_.fieldsPerMesh = std::max(settings_.fieldsPerMesh, 1);
    settings_.cornerRefreshTicks = std::max(settings_.cornerRefreshTicks, 1);
    settings_.avoidanceTime = std::max(settings_.avoidanceTime, 0.05f);
    pathScratch_.resize(static_cast<std::size_t>(settings_.maxPath));
    queue_.resize(64 * 2);
}

Crowd::~Crowd() = default;

Crowd::Slot& Crowd::SlotAt(int i) {
    return slotBlocks_[static_cast<std::size_t>(i / kSlotBlock)][i & kSlotBlockMask];
}

// --- registration ------------------------------------------------------------------------------

Crowd::MeshSlot* Crowd::FindMesh(const NavMesh* mesh) {
    for (auto& m : meshes_)
        if (m->mesh == mesh) return m.get();
    return nullptr;
}

void Crowd::RegisterMesh(NavMesh& mesh) {
    if (FindMesh(&mesh)) return;
    if (meshes_.empty()) Reserve(settings_.reservedAgents);
    auto slot = std::make_unique<MeshSlot>();
    slot->mesh = &mesh;
    slot->version = mesh.Version();
    slot->fields.resize(static_cast<std::size_t>(settings_.fieldsPerMesh));
    meshes_.push_back(std::move(slot));
}

// A slot made here is the one AddAgent would make (its corridor initialised, nothing else set),
// only sooner: which slot an agent takes, and so every tick, stays the same.
void Crowd::Reserve(int agents) {
    if (agents <= 0) return;
    const auto n = static_cast<std::size_t>(agents);
    slotBlocks_.reserve((n + kSlotBlock - 1) / kSlotBlock);
    while (static_cast<int>(slotBlocks_.size()) * kSlotBlock < agents)
        slotBlocks_.push_back(std::make_unique<Slot[]>(kSlotBlock));
    for (int i = slotCount_; i < agents; ++i) MakeCorridor(SlotAt(i));
    freeSlots_.reserve(n);
    for (auto* v :
         {&px_, &pz_, &vx_, &vz_, &wantX_, &wantZ_, &nx_, &nz_, &pushX_, &pushZ_, &radius_, &speed_, &accel_})
        v->reserve(n);
    priority_.reserve(n);
    skip_.reserve(n);
    moving_.reserve(n);
    blocked_.reserve(n);
    neighbourCount_.reserve(n);
    neighbours_.reserve(n * static_cast<std::size_t>(settings_.maxNeighbours));
    grid_.Reserve(agents);
}

void Crowd::MakeCorridor(Slot& s) {
    if (s.corridor) return;
    s.corridor = std::make_unique<dtPathCorridor>();
    s.corridor->init(settings_.maxPath);
}

void Crowd::UnregisterMesh(NavMesh& mesh) {
    MeshSlot* m = FindMesh(&mesh);
    if (!m) return;
    for (Placement& p : placements_)
        if (p.mesh == &mesh) p = {};  // another mesh may come to live at its address
    for (int i = 0; i < slotCount_; ++i) {
        Slot& s = SlotAt(i);
        if (!s.alive || s.meshSlot != m) continue;
        s.meshSlot = nullptr;
        s.agent.mesh = nullptr;
        s.agent.onMesh = s.agent.hasPath = s.agent.pathPending = s.agent.hasDestination = false;
        s.queued = false;
        s.corridor->reset(0, &s.agent.position.x);
        s.Mirror();
        s.agent.velocity = s.agent.desiredVelocity = Vector3::Zero();
    }
    meshes_.erase(std::find_if(meshes_.begin(), meshes_.end(), [m](const auto& p) { return p.get() == m; }));
}

// A rebuilt mesh invalidates every polygon reference: agents re-snap and ask for their paths again.
void Crowd::Sync(MeshSlot& m) {
    if (m.version == m.mesh->Version()) return;
    m.version = m.mesh->Version();
    for (RouteField& f : m.fields) f.Invalidate();
    for (int i = 0; i < slotCount_; ++i) {
        Slot& s = SlotAt(i);
        if (!s.alive || s.meshSlot != &m) continue;
        const bool hadDestination = s.agent.hasDestination;
        const Vector3 destination = s.agent.destination;
        Place(s, s.agent.position, false);
        s.agent.hasPath = s.agent.partialPath = false;
        s.agent.hasDestination = s.agent.pathPending = false;
        if (hadDestination && s.agent.onMesh) {
            Vector3 snapped;
            unsigned int ref = 0;
            if (SnapDestination(m, destination, &snapped, &ref)) {
                s.agent.hasDestination = s.agent.pathPending = true;
                s.agent.destination = snapped;
                s.requested = snapped;
                s.requestedRef = ref;
                if (!s.queued) Enqueue(i);
                continue;
            }
        }
        s.queued = false;
    }
}

void Crowd::SyncAll() {
    for (auto& m : meshes_) Sync(*m);
}

// --- agent calls -------------------------------------------------------------------------------

Crowd::Slot* Crowd::Find(CrowdAgentId id) {
    if (id.IsNull() || id.index >= static_cast<std::uint32_t>(slotCount_)) return nullptr;
    Slot* s = &SlotAt(static_cast<int>(id.index));
    return s->alive && s->generation == id.generation ? s : nullptr;
}

const Crowd::Slot* Crowd::Find(CrowdAgentId id) const {
    return const_cast<Crowd*>(this)->Find(id);
}

bool Crowd::IsValid(CrowdAgentId id) const {
    return Find(id) != nullptr;
}

const CrowdAgent* Crowd::Get(CrowdAgentId id) const {
    const Slot* s = Find(id);
    return s ? &s->agent : nullptr;
}

void Crowd::Place(Slot& s, Vector3 position, bool remember) {
    s.agent.position = position;
    s.agent.velocity = s.agent.desiredVelocity = Vector3::Zero();
    s.agent.onMesh = false;
    s.cornerCount = 0;
    s.truncated = false;
    Vector3 snapped;
    NavPolyRef ref = 0;
    const bool found = s.meshSlot && (remember ? SamplePlacement(*s.meshSlot->mesh, position, &snapped, &ref)
                                               : s.meshSlot->mesh->SamplePosition(
                                                     position, settings_.placementExtents, &snapped, &ref));
    if (found) {
        s.agent.position = snapped;
        s.agent.onMesh = true;
        s.corridor->reset(ref, &snapped.x);
    } else {
        s.corridor->reset(0, &position.x);
    }
    s.Mirror();
}

// A sample is a function of the mesh (its version) and the point: one remembered is the answer.
bool Crowd::SamplePlacement(const NavMesh& mesh, Vector3 position, Vector3* snapped, NavPolyRef* ref) {
    for (const Placement& p : placements_)
        if (p.mesh == &mesh && p.version == mesh.Version() && p.position == position) {
            *snapped = p.snapped;
            *ref = p.ref;
            return p.found;
        }
    Placement& p = placements_[nextPlacement_];
    nextPlacement_ = (nextPlacement_ + 1) % kPlacements;
    p = {&mesh, mesh.Version(), position, {}, 0, false};
    p.found = mesh.SamplePosition(position, settings_.placementExtents, &p.snapped, &p.ref);
    *snapped = p.snapped;
    *ref = p.ref;
    return p.found;
}

CrowdAgentId Crowd::AddAgent(NavMesh& mesh, Vector3 position, const CrowdAgentParams& params) {
    if (!position.IsFinite()) {
        Log::Error("navigation: agent position ({}, {}, {}) is not finite; agent not added", position.x,
                   position.y, position.z);
        return {};
    }
    if (std::string p = params.Problem(); !p.empty()) {
        Log::Error("navigation: {}; agent not added", p);
        return {};
    }
    RegisterMesh(mesh);
    MeshSlot* m = FindMesh(&mesh);
    Sync(*m);

    int index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = slotCount_++;
        if (index / kSlotBlock >= static_cast<int>(slotBlocks_.size()))
            slotBlocks_.push_back(std::make_unique<Slot[]>(kSlotBlock));
        MakeCorridor(SlotAt(index));
    }
    Slot& s = SlotAt(index);
    const std::uint32_t generation = s.generation + 1;
    std::unique_ptr<dtPathCorridor> corridor = std::move(s.corridor);
    s = Slot{};
    s.corridor = std::move(corridor);
    s.generation = generation;
    s.alive = true;
    s.meshSlot = m;
    s.agent.params = params;
    s.agent.mesh = &mesh;
    Place(s, position, true);
    // Before the first build every agent waits; it is placed when the mesh appears.
    if (!s.agent.onMesh && mesh.HasMesh())
        Log::Warning("navigation: agent at ({}, {}, {}) is not near {}; it waits off the mesh", position.x,
                     position.y, position.z, mesh.Name());
    ++stats_.agents;
    return {static_cast<std::uint32_t>(index), generation};
}

void Crowd::RemoveAgent(CrowdAgentId id) {
    Slot* s = Find(id);
    if (!s) return;
    s->alive = false;
    s->queued = false;
    s->agent = CrowdAgent{};
    freeSlots_.push_back(static_cast<int>(id.index));
    --stats_.agents;
}

bool Crowd::SnapDestination(MeshSlot& m, Vector3 point, Vector3* snapped, unsigned int* ref) const {
    return m.mesh->SamplePosition(point, settings_.destinationExtents, snapped, ref) ||
           m.mesh->SamplePosition(point, settings_.farDestinationExtents, snapped, ref);
}

bool Crowd::SetDestination(CrowdAgentId id, Vector3 destination) {
    Slot* s = Find(id);
    if (!s) return false;
    if (!destination.IsFinite()) {
        Log::Error("navigation: destination ({}, {}, {}) is not finite; ignored", destination.x,
                   destination.y, destination.z);
        return false;
    }
    if (!s->meshSlot) return false;
    Sync(*s->meshSlot);
    CrowdAgent& a = s->agent;
    if (!a.onMesh) {
        Log::Warning("navigation: an agent off the navigation mesh cannot walk to a destination");
        return false;
    }
    const NavMesh& mesh = *s->meshSlot->mesh;
    dtPathCorridor& c = *s->corridor;

    // Walking on: most calls repeat or nudge the destination (the game sets it every frame), so
    // they must not cost a search. A point over the corridor's last polygon only moves its end.
    if (a.hasPath && !a.pathPending && !a.partialPath && !s->truncated && s->pathCount > 0) {
        const dtPolyRef last = s->lastPoly;
        float h = destination.y;
        if (dtStatusSucceed(mesh.Query()->getPolyHeight(last, &destination.x, &h))) {  // fails off it
            const Vector3 snapped{destination.x, h, destination.z};
            if (snapped != a.destination) {
                c.moveTargetPosition(&snapped.x, mesh.Query(), &mesh.Filter());
                s->Mirror();
                a.destination = snapped;
                const int n = s->cornerCount;
                if (n > 0 && (s->cornerFlags[n - 1] & DT_STRAIGHTPATH_END))
                    dtVcopy(&s->corners[(n - 1) * 3], &snapped.x);
            }
            a.hasDestination = true;
            return true;
        }
    }

    Vector3 snapped;
    unsigned int ref = 0;
    if (!SnapDestination(*s->meshSlot, destination, &snapped, &ref)) {
        Log::Warning("navigation: no navigation mesh near destination ({}, {}, {})", destination.x,
                     destination.y, destination.z);
        return false;
    }
    a.hasDestination = true;
    a.destination = snapped;
    s->requested = snapped;
    s->requestedRef = ref;
    if (s->queued) return true;
    // A target that slides across a polygon edge (a chased enemy) usually stays reachable by
    // moving the corridor's end along the surface.
    if (a.hasPath && !a.partialPath && !s->truncated && s->pathCount > 0 &&
        FlatSqr(snapped - FromDt(c.getTarget())) < 9.0f) {
        c.moveTargetPosition(&snapped.x, mesh.Query(), &mesh.Filter());
        s->Mirror();
        if (s->lastPoly == ref && FlatSqr(FromDt(c.getTarget()) - snapped) < 1e-4f) {
            s->forceCorners = true;
            return true;
        }
    }
    a.pathPending = true;
    s->requestTick = tick_;
    Enqueue(static_cast<int>(id.index));
    return true;
}

void Crowd::ResetPath(CrowdAgentId id) {
    Slot* s = Find(id);
    if (!s) return;
    s->queued = false;
    s->agent.hasPath = s->agent.pathPending = s->agent.partialPath = s->agent.hasDestination = false;
    s->agent.remainingDistance = 0;
    s->cornerCount = 0;
    s->truncated = false;
    if (s->agent.onMesh) {
        s->corridor->reset(s->firstPoly, &s->agent.position.x);
        s->Mirror();
    }
}

void Crowd::SetStopped(CrowdAgentId id, bool stopped) {
    if (Slot* s = Find(id)) s->agent.stopped = stopped;
}

bool Crowd::Warp(CrowdAgentId id, Vector3 position) {
    Slot* s = Find(id);
    if (!s) return false;
    if (!position.IsFinite()) {
        Log::Error("navigation: warp position ({}, {}, {}) is not finite; ignored", position.x, position.y,
                   position.z);
        return false;
    }
    if (s->meshSlot) Sync(*s->meshSlot);
    ResetPath(id);
    Place(*s, position, false);
    if (!s->agent.onMesh)
        Log::Warning("navigation: warp to ({}, {}, {}) is not near a navigation mesh; agent is off the mesh",
                     position.x, position.y, position.z);
    return s->agent.onMesh;
}

bool Crowd::SetParams(CrowdAgentId id, const CrowdAgentParams& params) {
    Slot* s = Find(id);
    if (!s) return false;
    if (std::string p = params.Problem(); !p.empty()) {
        Log::Error("navigation: {}; agent settings unchanged", p);
        return false;
    }
    s->agent.params = params;
    return true;
}

void Crowd::SetAvoidancePriority(CrowdAgentId id, int priority) {
    if (Slot* s = Find(id)) s->agent.params.avoidancePriority = priority;
}

void Crowd::ResetStats() {
    const int agents = stats_.agents;
    stats_ = {};
    stats_.agents = agents;
}

// --- path service ------------------------------------------------------------------------------

void Crowd::Enqueue(int index) {
    const int capacity = static_cast<int>(queue_.size() / 2);
    if (queueCount_ == capacity) {
        // Grow the ring, unrolled from its head (only when a larger crowd than ever waits).
        std::vector<int> grown(queue_.size() * 2);
        for (int k = 0; k < queueCount_; ++k) {
            const int from = (queueHead_ + k) % capacity;
            grown[static_cast<std::size_t>(k * 2)] = queue_[static_cast<std::size_t>(from * 2)];
            grown[static_cast<std::size_t>(k * 2 + 1)] = queue_[static_cast<std::size_t>(from * 2 + 1)];
        }
        queue_ = std::move(grown);
        queueHead_ = 0;
    }
    const int cap = static_cast<int>(queue_.size() / 2);
    const int at = (queueHead_ + queueCount_) % cap;
    Slot& s = SlotAt(index);
    queue_[static_cast<std::size_t>(at * 2)] = index;
    queue_[static_cast<std::size_t>(at * 2 + 1)] = static_cast<int>(s.generation);
    ++queueCount_;
    s.queued = true;
}

RouteField* Crowd::FindField(MeshSlot& m, unsigned int destination) {
    for (RouteField& f : m.fields)
        if (f.Valid() && f.Destination() == destination) {
            f.lastUsed = ++fieldClock_;
            return &f;
        }
    return nullptr;
}

RouteField* Crowd::BuildField(MeshSlot& m, unsigned int destination, Vector3 target) {
    RouteField* pick = &m.fields[0];
    for (RouteField& f : m.fields) {
        if (!f.Valid()) {
            pick = &f;
            break;
        }
        if (f.lastUsed < pick->lastUsed) pick = &f;
    }
    pick->Build(*m.mesh->Detour(), m.mesh->Filter(), destination, target);
    pick->lastUsed = ++fieldClock_;
    ++stats_.fieldBuilds;
    return pick;
}

Crowd::Served Crowd::ServePath(Slot& s, int& fieldBudget, int& searchBudget) {
    CrowdAgent& a = s.agent;
    MeshSlot* m = s.meshSlot;
    if (!m || !a.onMesh) {
        a.pathPending = false;
        return Served::Done;
    }
    dtPathCorridor& c = *s.corridor;
    const NavMesh& mesh = *m->mesh;
    const dtPolyRef start = s.firstPoly;
    Vector3 target = s.requested;
    dtPolyRef* path = pathScratch_.data();
    int count = 0;
    bool partial = false, truncated = false;

    if (start == s.requestedRef) {
        path[0] = start;
        count = 1;
    } else {
        RouteField* field = FindField(*m, s.requestedRef);
        if (!field) {
            if (fieldBudget <= 0) return Served::Deferred;
            --fieldBudget;
            field = BuildField(*m, s.requestedRef, target);
        }
        bool complete = false;
        if (field->Route(start, path, settings_.maxPath, &count, &complete)) {
            truncated = !complete;
        } else {
            // Not reachable through the field (another island): a search ends as near as it can.
            if (searchBudget <= 0) return Served::Deferred;
            --searchBudget;
            ++stats_.searches;
            const dtStatus st = mesh.Query()->findPath(start, s.requestedRef, &a.position.x, &target.x,
                                                       &mesh.Filter(), path, &count, settings_.maxPath);
            if (dtStatusFailed(st) || count == 0) {
                path[0] = start;
                count = 1;
            }
            partial = path[count - 1] != s.requestedRef;
        }
        if (partial || truncated) {
            float closest[3];
            if (dtStatusSucceed(
                    mesh.Query()->closestPointOnPoly(path[count - 1], &target.x, closest, nullptr)))
                target = FromDt(closest);
        }
    }
    c.setCorridor(&target.x, path, count);
    s.Mirror();
    a.hasPath = true;
    a.pathPending = false;
    a.partialPath = partial;
    s.truncated = truncated;
    s.forceCorners = true;
    stats_.longestWaitTicks = std::max(stats_.longestWaitTicks, static_cast<int>(tick_ - s.requestTick));
    return Served::Done;
}

void Crowd::ServePaths() {
    int pathBudget = settings_.pathsPerTick;
    int fieldBudget = settings_.fieldBuildsPerTick;
    int searchBudget = settings_.searchesPerTick;
    const int capacity = static_cast<int>(queue_.size() / 2);
    const int n = queueCount_;
    int oldest = 0;
    // One pass over the requests waiting at the start of the tick; deferred ones go to the back
    // in their order, so nothing jumps the queue.
    for (int k = 0; k < n; ++k) {
        const int index = queue_[static_cast<std::size_t>(queueHead_ * 2)];
        const auto generation =
            static_cast<std::uint32_t>(queue_[static_cast<std::size_t>(queueHead_ * 2 + 1)]);
        queueHead_ = (queueHead_ + 1) % capacity;
        --queueCount_;
        Slot& s = SlotAt(index);
        if (!s.alive || s.generation != generation || !s.queued) continue;
        s.queued = false;
        if (pathBudget > 0 && ServePath(s, fieldBudget, searchBudget) == Served::Done) {
            --pathBudget;
            continue;
        }
        oldest = std::max(oldest, static_cast<int>(tick_ - s.requestTick));
        Enqueue(index);
    }
    stats_.pendingPaths = queueCount_;
    stats_.oldestWaitTicks = oldest;
}

// --- steering ----------------------------------------------------------------------------------

void Crowd::RefreshCorners(Slot& s) {
    const NavMesh& mesh = *s.meshSlot->mesh;
    dtPathCorridor& c = *s.corridor;
    // The corridor's own position lags while the agent stays over its first polygon; catch up.
    c.movePosition(&s.agent.position.x, mesh.Query(), &mesh.Filter());
    s.Mirror();
    s.cornerCount =
        c.findCorners(s.corners, s.cornerFlags, s.cornerPolys, kMaxCorners, mesh.Query(), &mesh.Filter());
    s.forceCorners = false;
    float tail = 0;
    for (int k = 1; k < s.cornerCount; ++k)
        tail += std::sqrt(FlatSqr(FromDt(&s.corners[k * 3]) - FromDt(&s.corners[(k - 1) * 3])));
    if (s.cornerCount > 0 && !(s.cornerFlags[s.cornerCount - 1] & DT_STRAIGHTPATH_END))
        tail += std::sqrt(FlatSqr(FromDt(c.getTarget()) - FromDt(&s.corners[(s.cornerCount - 1) * 3])));
    s.tail = tail;
}

// 0 when agent i need not give way to j, 1 when it gives way fully, 0.5 between equals.
// Lower priority numbers win; between equals, a walking agent steps around one standing still.
float Crowd::Share(int i, int j) const {
    if (priority_[i] != priority_[j]) return priority_[i] > priority_[j] ? 1.0f : 0.0f;
    if (moving_[i] != moving_[j]) return moving_[i] ? 1.0f : 0.0f;
    return 0.5f;
}

// Share of an overlap's push: as Share, except that between equals one held by the mesh's edge
// does not give way. Its part of the push would only drive it into the edge and be cut off, which
// pins it at an edge's corner while the crowd flows past.
float Crowd::PushShare(int i, int j) const {
    if (priority_[i] == priority_[j] && blocked_[i] != blocked_[j]) return blocked_[i] ? 0.0f : 1.0f;
    return Share(i, j);
}

// The velocity an agent wants along its corridor, before anyone else is taken into account.
void Crowd::Prefer(Slot& s, int i, float dt) {
    CrowdAgent& a = s.agent;
    a.desiredVelocity = Vector3::Zero();
    if (!a.hasPath) return;
    const float step = a.params.speed * dt;
    if (s.forceCorners || (tick_ + static_cast<std::uint64_t>(i)) % settings_.cornerRefreshTicks == 0 ||
        (s.cornerCount > 0 && FlatSqr(FromDt(s.corners) - a.position) < step * step * 2.25f))
        RefreshCorners(s);
    if (s.cornerCount == 0) {
        a.remainingDistance = 0;
        if (s.truncated && !s.queued) {
            a.pathPending = true;
            s.requestTick = tick_;
            Enqueue(i);
        }
        return;
    }
    // Steer for the first corner, or the next one once the first is within a step.
    Vector3 to = Flat(FromDt(s.corners) - a.position);
    float d0 = std::sqrt(FlatSqr(to));
    a.remainingDistance = d0 + s.tail;
    if (d0 <= step && s.cornerCount > 1) {
        to = Flat(FromDt(&s.corners[3]) - a.position);
    }
    const float dist = std::sqrt(FlatSqr(to));
    const bool endInSight = s.cornerFlags[s.cornerCount - 1] & DT_STRAIGHTPATH_END;
    if (a.stopped) return;
    float speed = a.params.speed;
    if (endInSight) {
        const float left = a.remainingDistance - a.params.stoppingDistance;
        if (left <= 1e-3f) return;  // arrived
        if (a.params.autoBraking) speed = std::min(speed, std::sqrt(2.0f * a.params.acceleration * left));
        speed = std::min(speed, left / dt);
    }
    if (s.truncated && a.remainingDistance < a.params.radius * 2) {
        if (!s.queued) {
            a.pathPending = true;
            s.requestTick = tick_;
            Enqueue(i);
        }
    }
    if (dist > 1e-5f) a.desiredVelocity = to * (speed / dist);
}

void Crowd::FindNeighbours(float maxRadius) {
    // The usual count as a constant, so the insertion loop unrolls.
    if (settings_.maxNeighbours == 8)
        FindNeighboursOf<8>(maxRadius);
    else
        FindNeighboursOf<0>(maxRadius);
}

template <int K>
void Crowd::FindNeighboursOf(float maxRadius) {
    const int n = slotCount_;
    const int k = K > 0 ? K : settings_.maxNeighbours;
    const float horizon = settings_.avoidanceTime;
    // The k nearest within reach of each agent's look-ahead, nearest first. A candidate's key is
    // its squared distance's bits (ordered like the distance, as it is never negative) above its
    // index: one integer compare orders by distance then index, so the list does not depend on
    // the order of the scan, and the insertion below has no branches to mispredict. Once k are
    // found only nearer ones matter: the scan's range shrinks to the k-th, which in a dense crowd
    // is far inside the look-ahead.
    constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
    std::uint64_t keys[64];
    for (int i = 0; i < n; ++i) {
        neighbourCount_[i] = 0;
        if (skip_[i]) continue;
        const float reach = radius_[i] + maxRadius + speed_[i] * horizon + 0.1f;
        const std::uint64_t reachKey = std::uint64_t{std::bit_cast<std::uint32_t>(reach * reach)} << 32;
        std::uint64_t bound = reachKey;  // a candidate's key must be below this
        std::fill(keys, keys + k, kEmpty);
        const float x = px_[i], z = pz_[i];
        grid_.QueryWithin(
            x, z, [&] { return std::sqrt(std::bit_cast<float>(static_cast<std::uint32_t>(bound >> 32))); },
            [&](int j, float jx, float jz) {
                const float dx = jx - x, dz = jz - z;
                std::uint64_t carry = std::uint64_t{std::bit_cast<std::uint32_t>(dx * dx + dz * dz)} << 32 |
                                      static_cast<std::uint32_t>(j);
                if (carry >= bound || j == i) return;
                // Masks, not min/max: the compiler turns those into branches here.
                for (int q = 0; q < k; ++q) {
                    const std::uint64_t cur = keys[q];
                    const std::uint64_t less = ~std::uint64_t{0} * (carry < cur);
                    const std::uint64_t low = (carry & less) | (cur & ~less);
                    keys[q] = low;
                    carry ^= cur ^ low;
                }
                const std::uint64_t full = ~std::uint64_t{0} * (keys[k - 1] < reachKey);
                bound = (keys[k - 1] & full) | (reachKey & ~full);
            });
        int* list = &neighbours_[static_cast<std::size_t>(i * k)];
        int count = 0;
        while (count < k && keys[count] != kEmpty) {
            list[count] = static_cast<int>(keys[count] & 0xffffffffu);
            ++count;
        }
        neighbourCount_[i] = count;
    }
}

// Gives way to neighbours whose path would come within touching distance soon, then accelerates
// toward the result and proposes the next position.
void Crowd::Avoid(float dt) {
    const int n = slotCount_;
    const int k = settings_.maxNeighbours;
    const float horizon = settings_.avoidanceTime;
    for (int i = 0; i < n; ++i) {
        if (skip_[i]) continue;
        const float speedLimit = speed_[i];
        const float ar = radius_[i];
        float wx = wantX_[i], wz = wantZ_[i];
        const float wantSqr = wx * wx + wz * wz;
        if (wantSqr > 0) {
            const float speed = std::sqrt(wantSqr);
            const float ax = px_[i], az = pz_[i];
            float sx = 0, sz = 0;
            const int* list = &neighbours_[static_cast<std::size_t>(i * k)];
            for (int q = 0; q < neighbourCount_[i]; ++q) {
                const int j = list[q];
                if (Share(i, j) == 0) continue;
                const float dx = px_[j] - ax, dz = pz_[j] - az;
                const float rx = vx_[j] - wx, rz = vz_[j] - wz;
                const float relSqr = rx * rx + rz * rz;
                float t = relSqr > 1e-6f ? -(dx * rx + dz * rz) / relSqr : 0;
                t = std::clamp(t, 0.0f, horizon);
                const float cx = dx + rx * t, cz = dz + rz * t;
                const float reach = ar + radius_[j] + 0.1f * ar;
                const float c2 = cx * cx + cz * cz;
                if (c2 >= reach * reach) continue;
                const float c = std::sqrt(c2);
                // Head on: step to the right (both do, so they pass).
                float awayX, awayZ;
                if (c > 1e-3f) {
                    const float inv = -1.0f / c;
                    awayX = cx * inv;
                    awayZ = cz * inv;
                } else {
                    const float inv = 1.0f / speed;
                    awayX = wz * inv;
                    awayZ = -wx * inv;
                }
                // A push back against the way the agent wants to go turns into a step aside (to the
                // side the push already leans to, else the right): pushes straight back balance the
                // agent's own wish and leave it standing, jammed face to face with the other.
                const float back = (awayX * wx + awayZ * wz) / speed;
                if (back < 0) {
                    const float ux = wx / speed, uz = wz / speed;
                    float lx = awayX - back * ux, lz = awayZ - back * uz;
                    const float l = std::sqrt(lx * lx + lz * lz);
                    if (l > 1e-3f) {
                        lx /= l;
                        lz /= l;
                    } else {
                        lx = uz;
                        lz = -ux;
                    }
                    awayX = lx;
                    awayZ = lz;
                }
                const float weight = (1.0f - t / horizon) * (reach - c) / reach;
                const float gain = weight * 2.0f * speedLimit;
                sx += awayX * gain;
                sz += awayZ * gain;
            }
            wx += sx;
            wz += sz;
            const float m = wx * wx + wz * wz;
            if (m > speedLimit * speedLimit) {
                const float scale = speedLimit / std::sqrt(m);
                wx *= scale;
                wz *= scale;
            }
        }
        float dvx = wx - vx_[i], dvz = wz - vz_[i];
        const float maxDv = accel_[i] * dt;
        const float dvm = dvx * dvx + dvz * dvz;
        if (dvm > maxDv * maxDv) {
            const float scale = maxDv / std::sqrt(dvm);
            dvx *= scale;
            dvz *= scale;
        }
        float vx = vx_[i] + dvx, vz = vz_[i] + dvz;
        if (wantSqr == 0 && vx * vx + vz * vz < 1e-6f) vx = vz = 0;
        // Written back at once: later agents of this pass see the new velocity, as they always have.
        // The slot's copy is written by the mesh constraint, which visits the slot anyway.
        vx_[i] = vx;
        vz_[i] = vz;
        nx_[i] = px_[i] + vx * dt;
        nz_[i] = pz_[i] + vz * dt;
    }
}

// Overlaps of the proposed positions: push apart, each side moving by its share. An agent pressed
// from several sides moves by the sum of its pushes over the square root of their count: their
// mean left dense crowds overlapping, their plain sum overshoots.
void Crowd::Separate() {
    const int n = slotCount_;
    const int k = settings_.maxNeighbours;
    for (int iter = 0; iter < settings_.collisionIterations; ++iter) {
        for (int i = 0; i < n; ++i) {
            pushX_[i] = pushZ_[i] = 0;
            if (skip_[i]) continue;
            const int* list = &neighbours_[static_cast<std::size_t>(i * k)];
            const float ix = nx_[i], iz = nz_[i], ir = radius_[i];
            float sumX = 0, sumZ = 0;
            int hits = 0;
            for (int q = 0; q < neighbourCount_[i]; ++q) {
                const int j = list[q];
                const float dx = ix - nx_[j], dz = iz - nz_[j];
                const float r = ir + radius_[j];
                const float d2 = dx * dx + dz * dz;
                if (d2 >= r * r) continue;
                const float share = PushShare(i, j);
                if (share == 0) continue;
                const float dist = std::sqrt(d2);
                float dirX = i < j ? -1.0f : 1.0f, dirZ = 0;
                if (dist > 1e-4f) {
                    const float inv = 1.0f / dist;
                    dirX = dx * inv;
                    dirZ = dz * inv;
                }
                const float depth = (r - dist) * share;
                sumX += dirX * depth;
                sumZ += dirZ * depth;
                ++hits;
            }
            if (hits) {
                const float inv = 1.0f / std::sqrt(static_cast<float>(hits));
                pushX_[i] = sumX * inv;
                pushZ_[i] = sumZ * inv;
            }
        }
        for (int i = 0; i < n; ++i)
            if (!skip_[i]) {
                nx_[i] += pushX_[i];
                nz_[i] += pushZ_[i];
            }
    }
}

void Crowd::Steer(float dt) {
    const int n = slotCount_;
    float maxRadius = 0, maxSpeed = 0;
    for (int i = 0; i < n; ++i) {
        Slot& s = SlotAt(i);
        const CrowdAgent& a = s.agent;
        skip_[i] = !s.alive || !a.onMesh;
        if (skip_[i]) continue;
        Prefer(s, i, dt);
        px_[i] = a.position.x;
        pz_[i] = a.position.z;
        vx_[i] = a.velocity.x;
        vz_[i] = a.velocity.z;
        radius_[i] = a.params.radius;
        speed_[i] = a.params.speed;
        priority_[i] = a.params.avoidancePriority;
        wantX_[i] = a.desiredVelocity.x;
        wantZ_[i] = a.desiredVelocity.z;
        accel_[i] = a.params.acceleration;
        moving_[i] = FlatSqr(a.desiredVelocity) > 0;
        blocked_[i] = s.blocked;
        maxRadius = std::max(maxRadius, a.params.radius);
        maxSpeed = std::max(maxSpeed, a.params.speed);
    }
    grid_.Build(px_.data(), pz_.data(), skip_.data(), n,
                std::max(1.0f, 2 * maxRadius + maxSpeed * settings_.avoidanceTime * 0.5f));
    FindNeighbours(maxRadius);
    Avoid(dt);
    Separate();
}

// --- mesh constraint ---------------------------------------------------------------------------

void Crowd::Constrain(float dt) {
    const int n = slotCount_;
    for (int i = 0; i < n; ++i) {
        if (skip_[i]) continue;
        Slot& s = SlotAt(i);
        CrowdAgent& a = s.agent;
        a.velocity = {vx_[i], 0, vz_[i]};
        const Vector3 want{nx_[i], a.position.y, nz_[i]};
        s.blocked = false;
        if (FlatSqr(want - a.position) < 1e-12f) continue;
        const NavMesh& mesh = *s.meshSlot->mesh;
        const Vector3 old = a.position;
        // Most steps stay over the same polygon: the height query (which fails off the polygon)
        // instead of a surface walk.
        float h = a.position.y;
        if (dtStatusSucceed(mesh.Query()->getPolyHeight(s.firstPoly, &want.x, &h))) {
            a.position = {want.x, h, want.z};
            continue;
        }
        dtPathCorridor& c = *s.corridor;
        c.movePosition(&want.x, mesh.Query(), &mesh.Filter());
        s.Mirror();
        a.position = FromDt(c.getPos());
        if (FlatSqr(a.position - want) > 1e-6f) {
            a.velocity = Flat(a.position - old) * (1.0f / dt);
            s.blocked = true;
        }
    }
}

void Crowd::Update(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    ++tick_;
    SyncAll();
    ServePaths();
    const auto n = static_cast<std::size_t>(slotCount_);
    if (px_.size() < n) {
        for (auto* v : {&px_, &pz_, &vx_, &vz_, &wantX_, &wantZ_, &nx_, &nz_, &pushX_, &pushZ_, &radius_,
                        &speed_, &accel_})
            v->resize(n);
        priority_.resize(n);
        skip_.resize(n);
        moving_.resize(n);
        blocked_.resize(n);
        neighbourCount_.resize(n);
        neighbours_.resize(n * static_cast<std::size_t>(settings_.maxNeighbours));
    }
    Steer(dt);
    Constrain(dt);
}

}  // namespace engine

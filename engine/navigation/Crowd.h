#pragma once
// The agents walking the navigation meshes of a run, stepped together once per frame.
//
// Per tick: hand out paths (a bounded number per tick, so a wave's spawn never stalls a frame),
// refresh each agent's next corners along its corridor, steer (predictive avoidance and
// separation against its nearest neighbours, weighted by avoidance priority), resolve overlaps,
// then keep every agent on its mesh. Paths come from route fields shared by all agents heading to
// the same polygon; a search of the mesh is the fallback for unreachable or unusual cases.
//
// Everything is single-threaded and in a fixed order: the same calls give the same positions.
// Nothing allocates in a tick once the crowd has seen its largest size.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NeighbourGrid.h"
#include "engine/navigation/RouteField.h"

class dtPathCorridor;

namespace engine {

// Names an agent of a Crowd; reads as invalid once the agent is removed.
struct CrowdAgentId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 is never a live agent
    bool IsNull() const { return generation == 0; }
    bool operator==(const CrowdAgentId&) const = default;
};

// What an agent is. Distances in world units, speeds per second.
struct CrowdAgentParams {
    float radius = 0.5f;
    float height = 2.0f;
    float speed = 3.5f;
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;  // arrives this far from the destination
    int avoidancePriority = 50;     // lower is more important: others give way to it
    bool autoBraking = true;        // slow down so as not to overshoot the destination

    // Why these cannot be used (negative, non-finite or zero radius/height), or empty.
    std::string Problem() const;
};

struct CrowdSettings {
    Vector3 placementExtents{2.0f, 4.0f, 2.0f};          // how far a new or warped agent snaps
    Vector3 destinationExtents{2.0f, 4.0f, 2.0f};        // first search box for a destination
    Vector3 farDestinationExtents{25.0f, 25.0f, 25.0f};  // second try, for destinations well off the mesh
    int pathsPerTick = 160;                              // corridors handed out per tick
    int fieldBuildsPerTick = 2;                          // route fields built per tick
    int searchesPerTick = 4;                             // fallback searches per tick
    int fieldsPerMesh = 16;      // route fields kept per mesh (least recently used is rebuilt)
    int maxPath = 256;           // polygons in an agent's corridor
    int cornerRefreshTicks = 6;  // an agent re-reads its corners at least this often
    float avoidanceTime = 0.6f;  // seconds of look-ahead when avoiding neighbours
    int maxNeighbours = 8;
    float separationWeight = 1.0f;
    int collisionIterations = 3;
    // Agents the crowd makes room for when its first mesh registers (a level loading): slots,
    // corridors and per-tick arrays, so the first agents of a fight allocate nothing.
    int reservedAgents = 128;
};

// Read-only state of one agent, updated by the crowd.
struct CrowdAgent {
    CrowdAgentParams params;
    Vector3 position;
    Vector3 velocity;         // actual, per second
    Vector3 desiredVelocity;  // what steering wanted before avoidance
    Vector3 destination;      // the point the agent walks to (on the mesh, nearest reachable)
    float remainingDistance = 0;
    const NavMesh* mesh = nullptr;
    bool onMesh = false;
    bool hasDestination = false;
    bool hasPath = false;
    bool pathPending = false;
    bool partialPath = false;  // the destination cannot be reached; the path ends as close as it can
    bool stopped = false;
};

struct CrowdStats {
    int agents = 0;
    int pendingPaths = 0;
    int oldestWaitTicks = 0;   // of the requests still waiting
    int longestWaitTicks = 0;  // of every request served since the last ResetStats
    int fieldBuilds = 0;
    int searches = 0;
};

class Crowd {
public:
    explicit Crowd(CrowdSettings settings = {});
    ~Crowd();
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    const CrowdSettings& Settings() const { return settings_; }

    // Meshes agents can walk. The crowd does not own them; unregister one before destroying it.
    void RegisterMesh(NavMesh& mesh);
    void UnregisterMesh(NavMesh& mesh);
    // Room for `agents` agents at once (slots with their corridors, the per-tick arrays), so
    // adding that many and stepping them allocates nothing more. Never shrinks.
    void Reserve(int agents);

    // A new agent at `position`, snapped to the nearest point of `mesh`. When there is none (or
    // the mesh is not built) the agent exists off the mesh (onMesh false) until a Warp or a rebuild
    // places it. Returns a null id when the position or params are unusable (logged).
    CrowdAgentId AddAgent(NavMesh& mesh, Vector3 position, const CrowdAgentParams& params);
    void RemoveAgent(CrowdAgentId id);
    bool IsValid(CrowdAgentId id) const;
    const CrowdAgent* Get(CrowdAgentId id) const;

    // Walks to the nearest reachable point of the mesh near `destination`. False (logged) for a
    // non-finite point, an agent off the mesh or no mesh near the point; the agent keeps its old one.
    bool SetDestination(CrowdAgentId id, Vector3 destination);
    void ResetPath(CrowdAgentId id);
    void SetStopped(CrowdAgentId id, bool stopped);
    // Moves the agent at once (snapped), dropping its path; false (logged) when it cannot be placed.
    bool Warp(CrowdAgentId id, Vector3 position);
    bool SetParams(CrowdAgentId id, const CrowdAgentParams& params);
    // Priority only: the game changes it every frame for agents closing on a target.
    void SetAvoidancePriority(CrowdAgentId id, int priority);

    void Update(float dt);

    const CrowdStats& Stats() const { return stats_; }
    void ResetStats();
    std::uint64_t Tick() const { return tick_; }

private:
    struct Slot;
    struct MeshSlot;

    Slot* Find(CrowdAgentId id);
    const Slot* Find(CrowdAgentId id) const;
    MeshSlot* FindMesh(const NavMesh* mesh);
    void Sync(MeshSlot& m);
    void SyncAll();
    // `remember`: an agent joining (see placements_); warps and resnaps go where they go once.
    void Place(Slot& s, Vector3 position, bool remember);
    bool SamplePlacement(const NavMesh& mesh, Vector3 position, Vector3* snapped, NavPolyRef* ref);
    void MakeCorridor(Slot& s);
    bool SnapDestination(MeshSlot& m, Vector3 point, Vector3* snapped, unsigned int* ref) const;
    void Enqueue(int index);
    void ServePaths();
    enum class Served { Done, Deferred };
    Served ServePath(Slot& s, int& fieldBudget, int& searchBudget);
    RouteField* FindField(MeshSlot& m, unsigned int destination);
    RouteField* BuildField(MeshSlot& m, unsigned int destination, Vector3 target);
    void RefreshCorners(Slot& s);
    void Prefer(Slot& s, int i, float dt);
    void FindNeighbours(float maxRadius);
    template <int K>  // maxNeighbours when K is 0
    void FindNeighboursOf(float maxRadius);
    void Avoid(float dt);
    void Separate();
    void Steer(float dt);
    void Constrain(float dt);
    float Share(int i, int j) const;
    float PushShare(int i, int j) const;

    CrowdSettings settings_;
    std::vector<std::unique_ptr<MeshSlot>> meshes_;
    // Agent slots in blocks: contiguous for the per-tick passes, and never moved (a block is only
    // ever added), so what Get returns stays put while the crowd grows.
    static constexpr int kSlotBlock = 256;
    static constexpr int kSlotBlockMask = kSlotBlock - 1;
    Slot& SlotAt(int i);
    std::vector<std::unique_ptr<Slot[]>> slotBlocks_;
    int slotCount_ = 0;
    std::vector<int> freeSlots_;
    std::vector<int> queue_;  // ring buffer of slot indices waiting for a path
    int queueHead_ = 0;
    int queueCount_ = 0;
    std::vector<unsigned int> pathScratch_;
    // The last few placements' samples of a mesh as it was: enemies wake at their spawn point, the
    // same place every time, and the sample is most of what adding an agent costs.
    struct Placement {
        const NavMesh* mesh = nullptr;
        std::uint32_t version = 0;
        Vector3 position, snapped;
        NavPolyRef ref = 0;
        bool found = false;
    };
    static constexpr int kPlacements = 8;
    Placement placements_[kPlacements];
    int nextPlacement_ = 0;
    std::uint64_t tick_ = 0;
    std::uint64_t fieldClock_ = 0;
    CrowdStats stats_;

    // Per-tick state indexed by slot, in flat arrays: the neighbour loops read only these, never
    // the slots, so a dense crowd's scans stay in cache.
    std::vector<float> px_, pz_;        // position at the start of the tick
    std::vector<float> vx_, vz_;        // velocity, updated in the avoidance pass
    std::vector<float> wantX_, wantZ_;  // desired velocity, before avoidance
    std::vector<float> nx_, nz_;        // proposed next position
    std::vector<float> pushX_, pushZ_;
    std::vector<float> radius_, speed_, accel_;
    std::vector<int> priority_;
    std::vector<std::uint8_t> skip_, moving_, blocked_;
    std::vector<int> neighbours_;  // maxNeighbours per slot
    std::vector<int> neighbourCount_;
    NeighbourGrid grid_;
};

}  // namespace engine

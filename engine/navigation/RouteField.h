#pragma once
// A shared route towards one destination polygon: every polygon of the mesh learns which
// neighbour leads to the destination and how far it is. Built once (a reverse search over the
// whole polygon graph), it hands any number of agents their corridor in O(path length) instead of
// one search per agent; enemies all heading for the Shelter share one.
#include <cstdint>
#include <vector>

#include "engine/core/Vector3.h"

class dtNavMesh;
class dtMeshTile;
class dtQueryFilter;

namespace engine {

class RouteField {
public:
    // Sizes the arrays for a mesh of `polygons` polygons (allocates only when it grows).
    void Reset(int polygons);
    // Builds the field towards `target`, which lies on polygon `destination` of `mesh`'s only tile.
    // Returns the polygons visited (the work done).
    int Build(const dtNavMesh& mesh, const dtQueryFilter& filter, unsigned int destination, Vector3 target);

    bool Valid() const { return destination_ != 0; }
    void Invalidate() { destination_ = 0; }
    unsigned int Destination() const { return destination_; }
    Vector3 Target() const { return target_; }

    // True when `from` reaches the destination. Writes the polygon path from `from` (first) to the
    // destination (last) into `path`, at most `maxPath` entries; `*count` receives how many.
    // `*complete` is false when the path was cut at `maxPath`.
    bool Route(unsigned int from, unsigned int* path, int maxPath, int* count, bool* complete) const;

    std::uint64_t lastUsed = 0;  // for the cache's least-recently-used eviction

private:
    int Index(unsigned int ref) const;
    void HeapPush(int poly);
    int HeapPop();
    void HeapUp(int at);
    void HeapDown(int at);

    unsigned int destination_ = 0;
    unsigned int refBase_ = 0;
    unsigned int polyMask_ = 0;
    Vector3 target_;
    std::vector<int> next_;       // polygon index towards the destination; -1 unreached
    std::vector<float> cost_;     // path length to the target
    std::vector<Vector3> entry_;  // where the route enters the polygon's neighbour
    std::vector<int> heap_;       // open polygons, a binary heap on cost
    std::vector<int> heapIndex_;  // position in heap_, -1 when absent, -2 when closed
    int heapSize_ = 0;
};

}  // namespace engine

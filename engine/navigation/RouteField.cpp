/*
 * Runs Dijkstra's search outward from the destination polygon and stores, for the polygons it
 * reaches, the next one on the way back. Build must succeed before Route, which follows those
 * stored steps without searching. Both turn polygon references into array positions through Index,
 * using the base and mask that Build saved. The heap methods keep heap_ and heapIndex_ in step, so
 * an open polygon can be found and moved when its cost drops.
 */
#include "engine/navigation/RouteField.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <limits>

namespace engine {

void RouteField::Reset(int polygons) {
    const auto n = static_cast<std::size_t>(polygons);
    next_.resize(n);
    cost_.resize(n);
    entry_.resize(n);
    heap_.resize(n);
    heapIndex_.resize(n);
    destination_ = 0;
}

int RouteField::Index(unsigned int ref) const {
    // The bits above the polygon number must equal the tile's base, which turns away the null
    // reference and those from another tile or an older salt.
    if ((ref & ~polyMask_) != refBase_) return -1;
    int i = static_cast<int>(ref & polyMask_);
    return i < static_cast<int>(next_.size()) ? i : -1;
}

// The moving item is held aside while costlier parents slide down, and is written once at its
// final place. Its cost must be set before the call.
void RouteField::HeapUp(int at) {
    int item = heap_[at];
    while (at > 0) {
        int parent = (at - 1) / 2;
        if (cost_[heap_[parent]] <= cost_[item]) break;
        heap_[at] = heap_[parent];
        heapIndex_[heap_[at]] = at;
        at = parent;
    }
    heap_[at] = item;
    heapIndex_[item] = at;
}

void RouteField::HeapDown(int at) {
    int item = heap_[at];
    for (;;) {
        int child = at * 2 + 1;
        if (child >= heapSize_) break;
        // Picks the cheaper child, so the one moved up is in order with its sibling too.
        if (child + 1 < heapSize_ && cost_[heap_[child + 1]] < cost_[heap_[child]]) ++child;
        if (cost_[heap_[child]] >= cost_[item]) break;
        heap_[at] = heap_[child];
        heapIndex_[heap_[at]] = at;
        at = child;
    }
    heap_[at] = item;
    heapIndex_[item] = at;
}

void RouteField::HeapPush(int poly) {
    // No bounds check is needed: heap_ has a slot per polygon, and one that is open or closed is
    // not pushed again.
    heap_[heapSize_] = poly;
    HeapUp(heapSize_++);
}

int RouteField::HeapPop() {
    int top = heap_[0];
    // Marks the polygon closed, which stops Build from reopening it.
    heapIndex_[top] = -2;
    if (--heapSize_ > 0) {
        heap_[0] = heap_[heapSize_];
        HeapDown(0);
    }
    return top;
}

int RouteField::Build(const dtNavMesh& mesh, const dtQueryFilter& filter, unsigned int destination,
                      Vector3 target) {
    // Cleared first, so an early return leaves the field invalid instead of serving the old route.
    destination_ = 0;
    const dtMeshTile* tile = mesh.getTile(0);
    if (!tile || !tile->header) return 0;
    const int polys = tile->header->polyCount;
    if (polys > static_cast<int>(next_.size())) Reset(polys);
    refBase_ = mesh.getPolyRefBase(tile);
    // The polygon bits of a reference, as the mesh sized them for its single tile.
    unsigned int mask = 1;
    while (mask < static_cast<unsigned int>(polys)) mask <<= 1;
    // For 5 polygons the mask grows 1, 2, 4, 8 and ends as 7, enough for numbers 0 to 4.
    polyMask_ = mask - 1;
    const int dest = Index(destination);
    if (dest < 0) return 0;

    constexpr float kInf = std::numeric_limits<float>::max();
    for (int i = 0; i < polys; ++i) {
        next_[static_cast<std::size_t>(i)] = -1;
        cost_[static_cast<std::size_t>(i)] = kInf;
        heapIndex_[static_cast<std::size_t>(i)] = -1;
    }
    heapSize_ = 0;
    cost_[dest] = 0;
    // The destination leads to itself, which is how Route knows it has arrived.
    next_[dest] = dest;
    entry_[dest] = target;
    HeapPush(dest);

    int visited = 0;
    while (heapSize_ > 0) {
        const int cur = HeapPop();
        ++visited;
        const dtPoly& poly = tile->polys[cur];
        const Vector3 from = entry_[cur];
        for (unsigned int l = poly.firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
            const dtLink& link = tile->links[l];
            const int nb = Index(link.ref);
            // A closed polygon's cost is final, because distances are not negative and the
            // cheapest open one is taken first.
            if (nb < 0 || heapIndex_[nb] == -2) continue;
            const dtPoly& other = tile->polys[nb];
            // A neighbour must be a ground polygon with at least one included flag and no excluded
            // one; off-mesh connections are passed over.
            if (other.getType() != DT_POLYTYPE_GROUND || !(other.flags & filter.getIncludeFlags()) ||
                (other.flags & filter.getExcludeFlags()))
                continue;
            // The neighbour is entered through the midpoint of the shared edge, as the A* of the
            // mesh query measures it, so routes match what a per-agent search would pick.
            const float* va = &tile->verts[poly.verts[link.edge] * 3];
            const float* vb = &tile->verts[poly.verts[(link.edge + 1) % poly.vertCount] * 3];
            const Vector3 mid{(va[0] + vb[0]) * 0.5f, (va[1] + vb[1]) * 0.5f, (va[2] + vb[2]) * 0.5f};
            // With cost 4 here and a midpoint 5 away, c is 9: a neighbour at 10 is improved, one
            // at 8 is left alone. A cost can just fall, so an open neighbour needs HeapUp and not
            // HeapDown.
            const float c = cost_[cur] + Vector3::Distance(from, mid);
            if (c >= cost_[nb]) continue;
            cost_[nb] = c;
            next_[nb] = cur;
            entry_[nb] = mid;
            if (heapIndex_[nb] >= 0)
                HeapUp(heapIndex_[nb]);
            else
                HeapPush(nb);
        }
    }
    // Set last, since a nonzero destination is what makes Valid true.
    destination_ = destination;
    target_ = target;
    return visited;
}

bool RouteField::Route(unsigned int from, unsigned int* path, int maxPath, int* count, bool* complete) const {
    *count = 0;
    *complete = false;
    int cur = Index(from);
    // A negative next_ means the search did not reach this polygon, so there is no route from it.
    if (!Valid() || cur < 0 || next_[cur] < 0 || maxPath <= 0) return false;
    int n = 0;
    for (;;) {
        path[n++] = refBase_ | static_cast<unsigned int>(cur);
        const int nx = next_[cur];
        if (nx == cur) {
            *complete = true;
            break;
        }
        // With room for 3 on a route of 5, the first three are written and the result is still
        // true, with complete left false.
        if (n == maxPath) break;
        cur = nx;
    }
    *count = n;
    return true;
}

}  // namespace engine

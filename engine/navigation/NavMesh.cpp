/*
 * Turns ground geometry into a Detour mesh with a query over it, and answers nearest-point lookups
 * through that query. Build prepares the new pair in locals and moves it into the members only
 * once both are initialised, so SamplePosition works on either the old pair or the new one. The
 * filter is made in the constructor and stays the same across rebuilds.
 */
#include "engine/navigation/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshFlags.h"

namespace engine {

namespace {
// Search nodes of the mesh's query: enough for a whole-field path on a large level.
constexpr int kQueryNodes = 4096;
}  // namespace

void NavMesh::MeshDeleter::operator()(dtNavMesh* m) const {
    dtFreeNavMesh(m);
}
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* q) const {
    dtFreeNavMeshQuery(q);
}

NavMesh::NavMesh(std::string name) : name_(std::move(name)), filter_(std::make_unique<dtQueryFilter>()) {
    // A polygon passes when it shares a bit with the include mask, so polygons whose flags are 0
    // are not found.
    filter_->setIncludeFlags(kNavFlagWalk);
    filter_->setExcludeFlags(0);
}

NavMesh::~NavMesh() = default;

NavMeshBuildResult NavMesh::Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) {
    NavMeshTileData tile;
    NavMeshBuildResult result = BuildNavMeshTile(geometry, settings, &tile);
    auto fail = [&](NavMeshBuildResult r) {
        Log::Error("{}: navigation mesh build failed: {}; keeping the previous mesh", name_, r.message);
        return r;
    };
    // Nothing to free on this path: BuildNavMeshTile leaves tile.data null when it fails.
    if (!result.Ok()) return fail(result);

    std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    if (!mesh || !query || dtStatusFailed(mesh->init(tile.data, tile.size, DT_TILE_FREE_DATA))) {
        dtFree(tile.data);  // the mesh owns the data only once init succeeded
        return fail({NavMeshBuildStatus::BuildFailed, "could not create the navigation mesh", 0});
    }
    if (dtStatusFailed(query->init(mesh.get(), kQueryNodes)))
        return fail({NavMeshBuildStatus::BuildFailed, "could not create the mesh query", 0});

    // The query moves first because the old one points at the old mesh, which the next line frees.
    query_ = std::move(query);
    mesh_ = std::move(mesh);
    settings_ = settings;
    polygons_ = result.polygons;
    ++version_;
    return result;
}

bool NavMesh::SamplePosition(Vector3 point, Vector3 halfExtents, Vector3* nearest, NavPolyRef* ref) const {
    if (!query_ || !point.IsFinite() || !halfExtents.IsFinite()) return false;
    const float center[3] = {point.x, point.y, point.z};
    const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    dtPolyRef found = 0;
    float p[3];
    // Detour reports success even when no polygon is near, leaving found at 0 and p unset, so both
    // are tested before p is read.
    if (dtStatusFailed(query_->findNearestPoly(center, extents, filter_.get(), &found, p)) || !found)
        return false;
    // The query picks among polygons whose bounds touch the box; their nearest point may lie outside it.
    for (int k = 0; k < 3; ++k)
        if (std::abs(p[k] - center[k]) > extents[k] + 1e-4f) return false;
    if (nearest) *nearest = {p[0], p[1], p[2]};
    if (ref) *ref = found;
    return true;
}

}  // namespace engine

/*
 * Converts triangles and obstacle volumes into one packed Detour tile by way of Recast's voxel
 * stages. Settings and geometry are checked first, then the ground is rasterised, filtered, cut by
 * obstacles, shrunk by the agent radius, split into regions, traced as contours and turned into
 * polygons with height detail. Each stage reads the result of the one before, so their order
 * matters. Any failure returns early with a status and a message, the intermediate objects free
 * themselves, and the output holds data only on success.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/navigation/NavMeshFlags.h"

namespace engine {

namespace {

// Keeps the first error Recast reports so the caller's message says what failed.
class RecastContext : public rcContext {
public:
    // True switches Recast's logging on; without it doLog would not be called.
    RecastContext() : rcContext(true) {}
    std::string firstError;

protected:
    // Keeps the first error because later ones tend to follow from it. The text is copied since
    // Recast's buffer lasts only for the call.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && firstError.empty())
            firstError.assign(msg, static_cast<std::size_t>(len));
    }
};

// The free function is a template argument, so the deleter stores nothing and each Recast type is
// paired with its own release call.
template <class T, void (*Free)(T*)>
struct RecastDeleter {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail =
    std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

NavMeshBuildResult Fail(NavMeshBuildStatus status, std::string message) {
    NavMeshBuildResult r;
    r.status = status;
    r.message = std::move(message);
    return r;
}

// Yields text such as "voxel step failed: erode (...)", with the brackets left out when Recast
// logged no error, for example after a failed allocation.
NavMeshBuildResult Failed(const char* step, const RecastContext& ctx) {
    std::string message = std::string("voxel step failed: ") + step;
    if (!ctx.firstError.empty()) message += " (" + ctx.firstError + ")";
    return Fail(NavMeshBuildStatus::BuildFailed, message);
}

}  // namespace

// The output is cleared before the first check, so a caller can rely on null data after any
// failure. On success the caller owns the buffer.
NavMeshBuildResult BuildNavMeshTile(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s,
                                    NavMeshTileData* out) {
    out->data = nullptr;
    out->size = 0;
    if (std::string p = s.Problem(); !p.empty()) return Fail(NavMeshBuildStatus::InvalidSettings, p);
    if (geometry.Empty()) return Fail(NavMeshBuildStatus::EmptyGeometry, "no ground triangles");
    if (std::string p = geometry.Problem(); !p.empty())
        return Fail(NavMeshBuildStatus::DegenerateGeometry, p);

    rcConfig cfg{};
    cfg.cs = s.EffectiveCellSize();
    cfg.ch = s.EffectiveCellHeight();
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Recast wants these in cells. Height and radius round up so clearance is never too small,
    // climb rounds down so steps are never too high. The defaults, with cells of 0.25 by 0.125,
    // give height 16, climb floor(3.2) = 3 and radius 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    cfg.minRegionArea = s.minRegionArea;
    cfg.mergeRegionArea = s.mergeRegionArea;
    cfg.maxVertsPerPoly = 6;
    // Recast takes either 0, which turns height sampling off, or at least 0.9 cells. The default 6
    // cells of 0.25 become 1.5 world units.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    geometry.Bounds(cfg.bmin, cfg.bmax);
    // Room above the ground for the agent, and a border so the ground's rim is not lost to erosion
    // artefacts at the heightfield's edge.
    cfg.bmax[1] += s.agentHeight;
    cfg.bmin[1] -= cfg.ch;
    // Must follow the bounds and cell size above. At a cell size of 0.25 the 4096 limit allows
    // ground about 1024 units wide.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Vertex indices of the polygon mesh are 16-bit: keep the grid inside what a single tile holds.
    if (cfg.width <= 0 || cfg.height <= 0 || cfg.width > 4096 || cfg.height > 4096)
        return Fail(NavMeshBuildStatus::DegenerateGeometry, "ground is " + std::to_string(cfg.width) + " x " +
                                                                std::to_string(cfg.height) +
                                                                " cells; use a larger cell size");

    RecastContext ctx;
    Heightfield solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Failed("heightfield", ctx);

    const std::vector<float>& verts = geometry.Vertices();
    const std::vector<int>& tris = geometry.Indices();
    const int nverts = static_cast<int>(verts.size() / 3);
    const int ntris = geometry.TriangleCount();
    // Starts as 0, the null area; the next call marks only triangles within the slope limit. Steep
    // ones are still rasterised, so they take up space as unwalkable solids.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb))
        return Failed("rasterise", ctx);

    // Order matters: this pass makes low obstacles such as kerbs walkable again, and the next two
    // then remove ledges and spans without headroom, including any it has just restored.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return Failed("compact heightfield", ctx);
    // The compact field holds all that later stages need, so the larger solid one is released
    // early.
    solid.reset();

    // Obstacles are cleared before erosion, so agents keep their radius away from them too.
    std::vector<float> footprint;
    for (const NavObstacleVolume& o : geometry.Obstacles()) {
        // Fewer than three points enclose no area.
        if (o.footprint.size() < 3) continue;
        footprint.clear();
        for (Vector3 p : o.footprint) footprint.insert(footprint.end(), {p.x, p.y, p.z});
        rcMarkConvexPolyArea(&ctx, footprint.data(), static_cast<int>(o.footprint.size()), o.minY, o.maxY,
                             RC_NULL_AREA, *chf);
    }
    // Shrinks the walkable area by the agent radius, so a path can treat the agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Failed("erode", ctx);
    if (!rcBuildDistanceField(&ctx, *chf)) return Failed("distance field", ctx);
    // Regions are grown from the distance field, so that has to be built first. The 0 is the
    // border size: a single tile has no neighbours to overlap.
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return Failed("regions", ctx);

    ContourSet contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return Failed("contours", ctx);
    // Recast counts an empty result as success, so ground that is too steep, too low or too narrow
    // is recognised here and gets its own status.
    if (contours->nconts == 0)
        return Fail(NavMeshBuildStatus::NoWalkableArea, "no walkable area for an agent of this size");

    PolyMesh mesh(rcAllocPolyMesh());
    if (!mesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh))
        return Failed("polygon mesh", ctx);
    if (mesh->npolys == 0)
        return Fail(NavMeshBuildStatus::NoWalkableArea, "no walkable area for an agent of this size");
    PolyMeshDetail detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *mesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return Failed("detail mesh", ctx);
    // Kept until now because the detail mesh samples its heights from the compact field.
    chf.reset();
    contours.reset();

    // Replaces Recast's walkable id with the engine's own and sets the flag that NavMesh's filter
    // asks for. Any other area gets flags 0 and is therefore skipped by queries.
    for (int i = 0; i < mesh->npolys; ++i) {
        if (mesh->areas[i] == RC_WALKABLE_AREA) mesh->areas[i] = kNavAreaGround;
        mesh->flags[i] = mesh->areas[i] == kNavAreaGround ? kNavFlagWalk : 0;
    }

    dtNavMeshCreateParams params{};
    params.verts = mesh->verts;
    params.vertCount = mesh->nverts;
    params.polys = mesh->polys;
    params.polyAreas = mesh->areas;
    params.polyFlags = mesh->flags;
    params.polyCount = mesh->npolys;
    params.nvp = mesh->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour takes these in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    // Polygon vertices are stored as cell counts from bmin, so Detour needs the same origin and
    // cell sizes to recover world positions.
    rcVcopy(params.bmin, mesh->bmin);
    rcVcopy(params.bmax, mesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &out->data, &out->size))
        return Fail(NavMeshBuildStatus::BuildFailed,
                    "could not pack the navigation mesh (too many vertices?)");
    NavMeshBuildResult ok;
    ok.polygons = mesh->npolys;
    return ok;
}

}  // namespace engine

#pragma once
// Runs the voxel pipeline over one geometry and returns Detour tile data (one tile covering the
// whole ground), or a status saying why it could not.
#include <string>

#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshGeometry.h"

namespace engine {

enum class NavMeshBuildStatus {
    Ok,
    InvalidSettings,
    EmptyGeometry,
    DegenerateGeometry,
    NoWalkableArea,
    BuildFailed
};

struct NavMeshBuildResult {
    NavMeshBuildStatus status = NavMeshBuildStatus::Ok;
    std::string message;  // empty when Ok
    int polygons = 0;
    bool Ok() const { return status == NavMeshBuildStatus::Ok; }
};

// Tile data allocated with Detour's allocator; hand it to dtNavMesh with DT_TILE_FREE_DATA or free
// it with dtFree.
struct NavMeshTileData {
    unsigned char* data = nullptr;
    int size = 0;
};

NavMeshBuildResult BuildNavMeshTile(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                                    NavMeshTileData* out);

}  // namespace engine

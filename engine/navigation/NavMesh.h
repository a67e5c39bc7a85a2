#pragma once
// One navigation mesh for one agent kind: built from ground geometry, queried by the crowd.
// A failed build keeps the previous mesh, so a level never loses its walkable area to bad input.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Vector3.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshGeometry.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

using NavPolyRef = unsigned int;  // Detour's 32-bit polygon reference

class NavMesh {
public:
    explicit NavMesh(std::string name = "navigation mesh");
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Builds a new mesh. On failure the message is logged as an error and the old mesh stays.
    NavMeshBuildResult Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);

    bool HasMesh() const { return mesh_ != nullptr; }
    // Bumped by every successful build; holders of polygon references re-snap when it changes.
    std::uint32_t Version() const { return version_; }
    // Settings of the mesh in use (not of a failed attempt).
    const NavMeshBuildSettings& Settings() const { return settings_; }
    int PolygonCount() const { return polygons_; }

    // Nearest point on the mesh inside the box of `halfExtents` around `point`; false when there is none.
    bool SamplePosition(Vector3 point, Vector3 halfExtents, Vector3* nearest,
                        NavPolyRef* ref = nullptr) const;

    // Detour objects of the current mesh (null before the first build). Valid until the next build.
    dtNavMesh* Detour() const { return mesh_.get(); }
    dtNavMeshQuery* Query() const { return query_.get(); }
    const dtQueryFilter& Filter() const { return *filter_; }

private:
    struct MeshDeleter {
        void operator()(dtNavMesh* m) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };
    std::string name_;
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<dtQueryFilter> filter_;
    NavMeshBuildSettings settings_;
    std::uint32_t version_ = 0;
    int polygons_ = 0;
};

}  // namespace engine

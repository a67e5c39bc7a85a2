/*
 * Gathers the navigation sources in reach, builds one agent kind's mesh from them and lends that
 * mesh to the shared crowd while the component is enabled. Awake names the mesh, OnEnable
 * registers the surface with NavigationService and OnDisable takes it out again. registered_
 * records that state for the destructor.
 */
#include "engine/navigation/NavMeshSurface.h"

#include <string>
#include <vector>

#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationService.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Scene.h"

namespace engine {

NavMeshSurface::NavMeshSurface() = default;

NavMeshSurface::~NavMeshSurface() {
    // A surface destroyed without its OnDestroy (a runtime torn down early) must not leave a
    // dangling mesh in the crowd.
    if (registered_ && Runtime::HasCurrent())
        if (auto* nav = Runtime::Current().FindService<NavigationService>()) nav->RemoveSurface(*this);
}

NavMeshBuildSettings NavMeshSurface::Settings() const {
    NavMeshBuildSettings s;
    s.agentRadius = _agentRadius;
    s.agentHeight = _agentHeight;
    s.agentMaxClimb = _agentMaxClimb;
    s.agentMaxSlope = _agentMaxSlope;
    s.cellSize = _cellSize;
    return s;
}

NavMeshBuildResult NavMeshSurface::BuildNavMesh() {
    std::vector<NavMeshSource*> sources;
    const Node& node = GetNode();
    // A node that belongs to no scene falls back to its own subtree, even when Scene is chosen.
    if (_collectObjects == NavCollectSources::Scene && node.GetScene()) {
        for (const auto& root : node.GetScene()->Roots()) root->GetComponentsInChildren(sources);
    } else {
        node.GetComponentsInChildren(sources);
    }
    NavMeshGeometry geometry;
    for (const NavMeshSource* s : sources)
        if (s->Enabled() && s->AppliesTo(_agentTypeId)) s->AppendTo(geometry);
    // The geometry lives for this call alone, so later changes to sources show up after another
    // BuildNavMesh.
    return mesh_.Build(geometry, Settings());
}

void NavMeshSurface::Awake() {
    // The name is fixed here; changing _agentTypeId later leaves the old number in it.
    mesh_.SetName(GetNode().Name() + " (agent kind " + std::to_string(_agentTypeId) + ")");
}

void NavMeshSurface::Start() {
    if (_buildOnStart) BuildNavMesh();
}

void NavMeshSurface::OnEnable() {
    Runtime::Current().Service<NavigationService>().AddSurface(*this);
    registered_ = true;
}

void NavMeshSurface::OnDisable() {
    // RemoveSurface detaches this surface's agents before unregistering the mesh, then offers them
    // to another surface of the same kind.
    if (auto* nav = Runtime::Current().FindService<NavigationService>()) nav->RemoveSurface(*this);
    registered_ = false;
}

void NavMeshSurface::OnDestroy() {}

}  // namespace engine

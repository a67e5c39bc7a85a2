#pragma once
// The walkable area of one agent kind, built at run time from the NavMeshSource components of the
// level (the level rebuilds its surfaces when it starts). A level has one surface per agent kind.
#include "engine/navigation/NavMesh.h"
#include "engine/runtime/Component.h"

namespace engine {

enum class NavCollectSources { Children, Scene };

class NavMeshSurface : public Component {
public:
    int _agentTypeId = 0;  // agents with this kind walk this surface
    float _agentRadius = 0.5f;
    float _agentHeight = 2.0f;
    float _agentMaxClimb = 0.4f;
    float _agentMaxSlope = 45.0f;
    float _cellSize = 0;  // 0: a third of the agent radius
    NavCollectSources _collectObjects = NavCollectSources::Children;
    bool _buildOnStart = false;  // levels usually rebuild their surfaces themselves

    NavMeshSurface();
    ~NavMeshSurface() override;

    // Collects the sources and builds. A failure (no ground, degenerate ground, bad settings) is
    // logged with this node's name and keeps the mesh built before.
    NavMeshBuildResult BuildNavMesh();
    NavMesh& GetNavMesh() { return mesh_; }
    const NavMesh& GetNavMesh() const { return mesh_; }
    int AgentTypeId() const { return _agentTypeId; }
    NavMeshBuildSettings Settings() const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    NavMesh mesh_;
    bool registered_ = false;
};

}  // namespace engine

#pragma once
// The navigation of a run: one crowd shared by every surface's agents (friendly units and enemies
// avoid each other across surfaces), stepped in the Update phase after the components' Update, and
// the agents' nodes moved to follow it.
#include <vector>

#include "engine/navigation/Crowd.h"
#include "engine/runtime/Runtime.h"

namespace engine {

class NavMeshSurface;
class NavMeshAgent;

class NavigationService : public RuntimeService {
public:
    static constexpr ServiceOrder kServiceOrder = ServiceOrder::Navigation;  // see Runtime.h
    NavigationService();
    ~NavigationService() override;

    Crowd& GetCrowd() { return crowd_; }
    // The enabled surface for an agent kind (the first registered when several claim it), or null.
    NavMeshSurface* FindSurface(int agentTypeId) const;

    void AddSurface(NavMeshSurface& surface);
    void RemoveSurface(NavMeshSurface& surface);
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);

    // One crowd tick of `dt` scaled seconds, then every agent's node follows (the frame hook).
    void Step(float dt);

    // Enabled agents, in the order they were enabled.
    std::size_t AgentCount() const { return agents_.size() - holes_; }

private:
    void Compact();

    Crowd crowd_;
    std::vector<NavMeshSurface*> surfaces_;
    // Each agent knows its place here, so removing one is a hole filled by the next Compact,
    // not a search and a shift: a level with thousands of agents unloads in linear time.
    std::vector<NavMeshAgent*> agents_;
    std::size_t holes_ = 0;
    HookToken hook_ = 0;
};

}  // namespace engine

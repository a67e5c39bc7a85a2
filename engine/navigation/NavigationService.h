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

private:
    Crowd crowd_;
    std::vector<NavMeshSurface*> surfaces_;
    std::vector<NavMeshAgent*> agents_;
    HookToken hook_ = 0;
};

}  // namespace engine

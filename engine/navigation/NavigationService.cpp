#include "engine/navigation/NavigationService.h"

#include <algorithm>

#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/runtime/Time.h"

namespace engine {

NavigationService::NavigationService() {
    hook_ = Runtime::Current().AddHook(FramePhase::Update, [this] { Step(Time::DeltaTime()); });
}

NavigationService::~NavigationService() {
    for (NavMeshAgent* a : agents_) a->Orphan();  // they keep a pointer to the crowd
    if (Runtime::HasCurrent()) Runtime::Current().RemoveHook(hook_);
}

NavMeshSurface* NavigationService::FindSurface(int agentTypeId) const {
    for (NavMeshSurface* s : surfaces_)
        if (s->AgentTypeId() == agentTypeId) return s;
    return nullptr;
}

void NavigationService::AddSurface(NavMeshSurface& surface) {
    if (std::find(surfaces_.begin(), surfaces_.end(), &surface) != surfaces_.end()) return;
    surfaces_.push_back(&surface);
    crowd_.RegisterMesh(surface.GetNavMesh());
    // Agents enabled before their surface existed join it now.
    for (NavMeshAgent* a : agents_)
        if (!a->Attached() && a->_agentTypeId == surface.AgentTypeId()) a->Attach();
}

void NavigationService::RemoveSurface(NavMeshSurface& surface) {
    auto it = std::find(surfaces_.begin(), surfaces_.end(), &surface);
    if (it == surfaces_.end()) return;
    for (NavMeshAgent* a : agents_)
        if (a->Surface() == &surface) a->Detach();
    crowd_.UnregisterMesh(surface.GetNavMesh());
    surfaces_.erase(it);
    for (NavMeshAgent* a : agents_)
        if (!a->Attached()) a->Attach();  // another surface of the same kind may take them
}

void NavigationService::AddAgent(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void NavigationService::RemoveAgent(NavMeshAgent& agent) {
    auto it = std::find(agents_.begin(), agents_.end(), &agent);
    if (it != agents_.end()) agents_.erase(it);
}

void NavigationService::Step(float dt) {
    if (!(dt > 0)) return;  // paused (time scale 0): agents hold still
    crowd_.Update(dt);
    for (std::size_t i = 0; i < agents_.size(); ++i) agents_[i]->Follow(dt);
}

}  // namespace engine

#include "engine/navigation/NavigationService.h"

#include <algorithm>

#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/runtime/Time.h"

namespace engine {

NavigationService::NavigationService() {
    agents_.reserve(static_cast<std::size_t>(crowd_.Settings().reservedAgents));  // as the crowd does
    hook_ = Runtime::Current().AddHook(FramePhase::Update, [this] { Step(Time::DeltaTime()); });
}

NavigationService::~NavigationService() {
    for (NavMeshAgent* a : agents_)
        if (a) {
            a->Orphan();  // they keep a pointer to the crowd
            a->serviceSlot_ = -1;
        }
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
    Compact();
    for (NavMeshAgent* a : agents_)
        if (a && !a->Attached() && a->_agentTypeId == surface.AgentTypeId()) a->Attach();
}

void NavigationService::RemoveSurface(NavMeshSurface& surface) {
    auto it = std::find(surfaces_.begin(), surfaces_.end(), &surface);
    if (it == surfaces_.end()) return;
    Compact();
    for (NavMeshAgent* a : agents_)
        if (a && a->Surface() == &surface) a->Detach();
    crowd_.UnregisterMesh(surface.GetNavMesh());
    surfaces_.erase(it);
    for (NavMeshAgent* a : agents_)
        if (a && !a->Attached()) a->Attach();  // another surface of the same kind may take them
}

void NavigationService::AddAgent(NavMeshAgent& agent) {
    if (agent.serviceSlot_ >= 0) return;
    agent.serviceSlot_ = static_cast<int>(agents_.size());
    agents_.push_back(&agent);
}

void NavigationService::RemoveAgent(NavMeshAgent& agent) {
    if (agent.serviceSlot_ < 0) return;
    agents_[static_cast<std::size_t>(agent.serviceSlot_)] = nullptr;
    agent.serviceSlot_ = -1;
    ++holes_;
}

// Closes the holes, keeping the order (it is the order agents join a surface added later).
void NavigationService::Compact() {
    if (holes_ == 0) return;
    std::size_t w = 0;
    for (NavMeshAgent* a : agents_) {
        if (!a) continue;
        a->serviceSlot_ = static_cast<int>(w);
        agents_[w++] = a;
    }
    agents_.resize(w);
    holes_ = 0;
}

void NavigationService::Step(float dt) {
    Compact();
    if (!(dt > 0)) return;  // paused (time scale 0): agents hold still
    crowd_.Update(dt);
    for (std::size_t i = 0; i < agents_.size(); ++i)
        if (NavMeshAgent* a = agents_[i]) a->Follow(dt);
}

}  // namespace engine

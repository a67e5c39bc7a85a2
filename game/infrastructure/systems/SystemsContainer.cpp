/*
 * Sorts a level's systems by the phases they handle, once at construction, and then calls a
 * phase's handlers straight from its own list.
 */
#include "game/infrastructure/systems/SystemsContainer.h"

namespace Infrastructure::Systems {

namespace {
// The cast goes sideways from ISystem to an unrelated handler interface, so it needs the run-time
// type. A system with several handler interfaces lands in several lists; a null entry lands in
// none.
template <class Handler>
void Collect(const std::vector<ISystem*>& systems, std::vector<Handler*>& out) {
    for (ISystem* s : systems)
        if (auto* h = dynamic_cast<Handler*>(s)) out.push_back(h);
}
}  // namespace

// The lists hold plain pointers, so the systems must outlive the container's last fan-out.
SystemsContainer::SystemsContainer(const std::vector<ISystem*>& systems) : _systems(systems) {
    Collect(_systems, loaded_);
    Collect(_systems, started_);
    Collect(_systems, frame_);
    Collect(_systems, physics_);
    Collect(_systems, finished_);
    Collect(_systems, unloading_);
}

void SystemsContainer::OnLevelLoaded() {
    for (auto* h : loaded_) h->OnLevelLoaded();
}
void SystemsContainer::OnLevelStarted() {
    for (auto* h : started_) h->OnLevelStarted();
}
void SystemsContainer::OnFrameUpdate() {
    for (auto* h : frame_) h->OnFrameUpdate();
}
void SystemsContainer::OnPhysicsTick() {
    for (auto* h : physics_) h->OnPhysicsTick();
}
void SystemsContainer::OnLevelFinished() {
    for (auto* h : finished_) h->OnLevelFinished();
}
void SystemsContainer::OnLevelUnloading() {
    for (auto* h : unloading_) h->OnLevelUnloading();
}

}  // namespace Infrastructure::Systems

#pragma once
// Holds a level's systems (not their lifetime) and fans every phase out to those that handle it,
// in registration order. A failure in one system's handler ends that fan-out.
#include <vector>

#include "game/infrastructure/systems/ISystem.h"

namespace Infrastructure::Systems {

class SystemsContainer : public ILevelLoadedHandler,
                         public IPhysicsTickHandler,
                         public ILevelUnloadingHandler,
                         public ILevelFinishedHandler,
                         public ILevelStartedHandler,
                         public IFrameUpdateHandler {
public:
    SystemsContainer() = default;
    explicit SystemsContainer(const std::vector<ISystem*>& systems);

    void OnLevelLoaded() override;
    void OnLevelStarted() override;
    void OnFrameUpdate() override;
    void OnPhysicsTick() override;
    void OnLevelFinished() override;
    void OnLevelUnloading() override;

    const std::vector<ISystem*>& Systems() const { return _systems; }

private:
    std::vector<ISystem*> _systems;
    // The handlers of each phase, found once: the array never changes after construction.
    std::vector<ILevelLoadedHandler*> loaded_;
    std::vector<ILevelStartedHandler*> started_;
    std::vector<IFrameUpdateHandler*> frame_;
    std::vector<IPhysicsTickHandler*> physics_;
    std::vector<ILevelFinishedHandler*> finished_;
    std::vector<ILevelUnloadingHandler*> unloading_;
};

}  // namespace Infrastructure::Systems

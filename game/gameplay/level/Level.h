#pragma once
// The root component of one level: drives the level's systems through their phases and decides
// how the level ends. Completed when the wave system reports every enemy destroyed, lost when the
// Shelter is destroyed; either way every fighter on the field is stopped first.
#include <vector>

#include "engine/core/Event.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "game/infrastructure/systems/SystemsContainer.h"

namespace engine {
class NavMeshSurface;
}
namespace Gameplay {
class EnemyWaveSystem;
}
namespace Gameplay::Entities {
class Shelter;
}

namespace Gameplay {

class Level : public engine::Component {
public:
    engine::Event<> OnLevelLoaded;     // once, at the end of the start sequence
    engine::Event<> OnLevelCompleted;  // once, when the level is won
    engine::Event<> OnLevelLosing;     // once, when the level is lost

    // Editor-set: the walkable areas of friendly units and of enemies, rebuilt at start.
    engine::Ref<engine::NavMeshSurface> _unitsNavMeshSurface;
    engine::Ref<engine::NavMeshSurface> _enemiesNavMeshSurface;

    // Called by the level scope before the level wakes. The wave system is appended last so it
    // sees every phase after the other systems.
    void Construct(std::vector<Infrastructure::Systems::ISystem*> systems, Entities::Shelter& shelter,
                   EnemyWaveSystem& enemyWaveSystem);

    // Tap to play: the systems start, then the end conditions are armed.
    void StartGameProcess();
    bool LevelStarted() const { return _levelStarted; }
    bool IsLoaded() const { return loaded_; }
    bool Finished() const { return finished_; }  // won or lost
    // The systems in fan-out order (the wave system last).
    const Infrastructure::Systems::SystemsContainer& Systems() const { return _systems; }

    // Raised by the level manager just before the level goes away (also when it is left unfinished).
    void NotifyUnloading();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine StartSequence();
    void Complete();
    void Lose();
    void Finish(engine::Event<>& ending);
    void Disarm();

    Infrastructure::Systems::SystemsContainer _systems;
    engine::Ref<Entities::Shelter> _shelter;
    engine::Ref<EnemyWaveSystem> _enemyWaveSystem;
    bool _levelStarted = false;
    bool loaded_ = false;
    bool finished_ = false;
    bool unloadingRaised_ = false;
};

}  // namespace Gameplay

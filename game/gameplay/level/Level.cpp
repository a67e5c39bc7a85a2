#include "game/gameplay/level/Level.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/runtime/Node.h"
#include "game/gameplay/entities/Enemy.h"
#include "game/gameplay/entities/Unit.h"
#include "game/gameplay/obstacles/Shelter.h"
#include "game/gameplay/waves/EnemyWaveSystem.h"

namespace Gameplay {

namespace {

void Rebuild(const engine::Ref<engine::NavMeshSurface>& surface, const char* which,
             const engine::Node& level) {
    if (surface)
        surface->BuildNavMesh();
    else
        engine::Log::Error("Level '{}' has no {} navigation surface to rebuild", level.Name(), which);
}

// Stops fighters in list order. A copy, because stopping may let an agent leave its list.
template <class Agent>
void StopAll(const std::vector<Agent*>& list) {
    std::vector<Agent*> agents(list);
    for (Agent* agent : agents)
        if (agent) agent->Stop();
}

}  // namespace

void Level::Construct(std::vector<Infrastructure::Systems::ISystem*> systems, Entities::Shelter& shelter,
                      EnemyWaveSystem& enemyWaveSystem) {
    systems.push_back(&enemyWaveSystem);
    _systems = Infrastructure::Systems::SystemsContainer(systems);
    _shelter = &shelter;
    _enemyWaveSystem = &enemyWaveSystem;
}

void Level::Start() {
    StartRoutine(StartSequence());
}

engine::Routine Level::StartSequence() {
    co_await engine::Wait::NextFrame();
    // Units first: their surface is the one the drawing ground is sampled on.
    Rebuild(_unitsNavMeshSurface, "units'", GetNode());
    Rebuild(_enemiesNavMeshSurface, "enemies'", GetNode());
    co_await engine::Wait::NextFrame();
    loaded_ = true;
    _systems.OnLevelLoaded();
    OnLevelLoaded.Raise();
}

void Level::Update() {
    _systems.OnFrameUpdate();
}

void Level::FixedUpdate() {
    _systems.OnPhysicsTick();
}

void Level::StartGameProcess() {
    if (_levelStarted) return;  // a second tap must not start the systems twice
    _levelStarted = true;
    _systems.OnLevelStarted();
    if (_enemyWaveSystem) _enemyWaveSystem->OnAllEnemiesDestroyed.Subscribe(this, &Level::Complete);
    if (_shelter) _shelter->Destroyed.Subscribe(this, &Level::Lose);
}

void Level::Complete() {
    Finish(OnLevelCompleted);
}

void Level::Lose() {
    Finish(OnLevelLosing);
}

void Level::Finish(engine::Event<>& ending) {
    // One ending per level: a Shelter hit by a late shot after a win must not lose it as well.
    if (finished_) return;
    finished_ = true;
    Disarm();
    StopAll(Entities::Enemy::List);
    StopAll(Entities::Unit::List);
    _systems.OnLevelFinished();
    ending.Raise();
}

void Level::Disarm() {
    if (EnemyWaveSystem* waves = _enemyWaveSystem.Get())
        waves->OnAllEnemiesDestroyed.Unsubscribe(this, &Level::Complete);
    if (Entities::Shelter* shelter = _shelter.Get()) shelter->Destroyed.Unsubscribe(this, &Level::Lose);
}

void Level::NotifyUnloading() {
    if (unloadingRaised_) return;
    unloadingRaised_ = true;
    _systems.OnLevelUnloading();
}

void Level::OnDestroy() {
    Disarm();
}

}  // namespace Gameplay

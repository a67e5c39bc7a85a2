#include "game/infrastructure/installers/LevelInstaller.h"

#include "engine/core/Log.h"
#include "engine/runtime/Node.h"
#include "game/gameplay/obstacles/Shelter.h"
#include "game/gameplay/waves/EnemyWaveSystem.h"
#include "game/progression/WorldConfigurator.h"

namespace Infrastructure::Installers {

void LevelInstaller::InstallBindings(engine::di::Container& container) {
    // The Shelter of the season the configurator makes current now. Without a configurator the
    // Shelter stays unbound, so building the scope names it as the missing dependency.
    if (WorldConfigurator* world = _worldConfigurator.Get()) {
        world->UpdateLinks();
        container.Bind<Gameplay::Entities::Shelter>().FromInstance(world->CurrentShelter());
    } else {
        engine::Log::Error("Level '{}' has no world configurator set on its installer", GetNode().Name());
    }

    // The wave system is not an ISystem binding: the level appends it to its systems itself.
    if (Gameplay::EnemyWaveSystem* waves = _enemyWaveSystem.Get())
        container.Bind<Gameplay::EnemyWaveSystem>().FromInstance(*waves);
    else
        engine::Log::Error("Level '{}' has no wave system set on its installer", GetNode().Name());
}

}  // namespace Infrastructure::Installers

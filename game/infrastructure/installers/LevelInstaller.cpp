#include "game/infrastructure/installers/LevelInstaller.h"

#include "engine/core/Log.h"
#include "engine/runtime/Node.h"
#include "game/gameplay/obstacles/Shelter.h"
#include "game/gameplay/waves/EnemyWaveSystem.h"

namespace Infrastructure::Installers {

void LevelInstaller::InstallBindings(engine::di::Container& container) {
    // The level's active Shelter. A missing one is left unbound, so building the scope reports it
    // as the missing dependency of whoever needs it.
    if (auto* shelter = GetNode().GetComponentInChildren<Gameplay::Entities::Shelter>(true))
        container.Bind<Gameplay::Entities::Shelter>().FromInstance(*shelter);
    else
        engine::Log::Error("Level '{}' has no Shelter", GetNode().Name());

    // The wave system is not an ISystem binding: the level appends it to its systems itself.
    if (Gameplay::EnemyWaveSystem* waves = _enemyWaveSystem.Get())
        container.Bind<Gameplay::EnemyWaveSystem>().FromInstance(*waves);
    else
        engine::Log::Error("Level '{}' has no wave system set on its installer", GetNode().Name());
}

}  // namespace Infrastructure::Installers

#pragma once
// Level scope: what one level is made of. The scope is built when the level is created and
// destroyed with it, so nothing bound here survives into the next level.
#include "engine/physics/PhysicsTypes.h"
#include "engine/runtime/Object.h"
#include "game/infrastructure/installers/MonoInstaller.h"

namespace Gameplay {
class EnemyWaveSystem;
}
class WorldConfigurator;

namespace Infrastructure::Installers {

class LevelInstaller : public MonoInstaller {
public:
    // Editor-set.
    engine::Ref<WorldConfigurator> _worldConfigurator;  // chooses the season, hence the live Shelter
    engine::Ref<Gameplay::EnemyWaveSystem> _enemyWaveSystem;
    // The layers a placement ray may land on (the battlefield's ground).
    engine::LayerMask _unitPlacementLayerMask = 0;

    void InstallBindings(engine::di::Container& container) override;
};

}  // namespace Infrastructure::Installers

#pragma once
// Energy from kills, one per level: every enemy death the wave system reports shows one "+n" at the
// enemy's place and then adds n to the level's energy, n being the balance's earning for its kind.
// An ISystem that takes part in no phase but the unloading one, where it lets go of the wave system.
#include "engine/runtime/Object.h"
#include "game/infrastructure/systems/ISystem.h"

class EnergyEarningsConfig;
class GameBalanceConfig;
namespace Gameplay {
class EnemyWaveSystem;
}
namespace Gameplay::Abilities {
class IEnergyStorage;
}
namespace Gameplay::Entities {
class Enemy;
}
namespace UI {
class EnergyEarningsDisplay;
}

class EarningsSystem : public Infrastructure::Systems::ISystem,
                       public Infrastructure::Systems::ILevelUnloadingHandler {
public:
    EarningsSystem() = default;
    ~EarningsSystem() override;
    EarningsSystem(const EarningsSystem&) = delete;
    EarningsSystem& operator=(const EarningsSystem&) = delete;

    // From the level scope. The display belongs to the game scene's overlay; without one (headless
    // tools) the energy is still earned.
    void Construct(const GameBalanceConfig& gameBalanceConfig, Gameplay::EnemyWaveSystem& enemyWaveSystem,
                   UI::EnergyEarningsDisplay* earningsDisplay,
                   Gameplay::Abilities::IEnergyStorage& energyStorage);

    void HandleDiedEnemy(Gameplay::Entities::Enemy& enemy);
    void OnLevelUnloading() override;

private:
    void Unsubscribe();

    const EnergyEarningsConfig* _energyEarningsConfig = nullptr;
    engine::Ref<Gameplay::EnemyWaveSystem> _enemyWaveSystem;
    engine::Ref<UI::EnergyEarningsDisplay> _earningsDisplay;
    Gameplay::Abilities::IEnergyStorage* _energyStorage = nullptr;
};

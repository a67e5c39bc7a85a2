/*
 * Turns each enemy death into energy: the wave system's event leads to a look-up by enemy kind, a
 * floating display and a deposit in the storage. Construct must run first, since it sets the
 * pointers the handler uses.
 */
#include "game/progression/EarningsSystem.h"

#include "game/gameplay/abilities/IEnergyStorage.h"
#include "game/gameplay/entities/Enemy.h"
#include "game/gameplay/waves/EnemyWaveSystem.h"
#include "game/progression/GameBalanceConfig.h"
#include "game/ui/resources/EnergyEarningsDisplay.h"

void EarningsSystem::Construct(const GameBalanceConfig& gameBalanceConfig,
                               Gameplay::EnemyWaveSystem& enemyWaveSystem,
                               UI::EnergyEarningsDisplay* earningsDisplay,
                               Gameplay::Abilities::IEnergyStorage& energyStorage) {
    // Drops the subscription to an earlier wave system before its reference is overwritten;
    // otherwise a repeated Construct would leave the old one attached.
    Unsubscribe();
    _energyEarningsConfig = &gameBalanceConfig.EnergyEarningsConfig();
    _enemyWaveSystem = &enemyWaveSystem;
    _earningsDisplay = earningsDisplay;
    _energyStorage = &energyStorage;
    enemyWaveSystem.OnEnemyDied.Subscribe<&EarningsSystem::HandleDiedEnemy>(this);
}

void EarningsSystem::HandleDiedEnemy(Gameplay::Entities::Enemy& enemy) {
    // Every enemy kind is in the table: the balance loader refuses a table that leaves one out.
    const int earning = _energyEarningsConfig->GetEarning(enemy.AgentType());
    // The display is optional: without it the energy is still added.
    if (UI::EnergyEarningsDisplay* display = _earningsDisplay.Get()) display->Show(enemy.Position(), earning);
    _energyStorage->Add(earning);
}

void EarningsSystem::OnLevelUnloading() {
    Unsubscribe();
}

void EarningsSystem::Unsubscribe() {
    if (Gameplay::EnemyWaveSystem* waves = _enemyWaveSystem.Get())
        waves->OnEnemyDied.Unsubscribe<&EarningsSystem::HandleDiedEnemy>(this);
    // Clearing the reference makes a further call do nothing, so unloading followed by destruction
    // is fine.
    _enemyWaveSystem.Reset();
}

EarningsSystem::~EarningsSystem() {
    // Covers a system destroyed without an unload, as the event was subscribed with this object's
    // address.
    Unsubscribe();
}

#pragma once
// Every balance number of the game in one shared asset, read from content/balance.json the first
// time Instance() is asked for. The container binds that one instance for the whole game.
#include "game/progression/AgentSettingData.h"
#include "game/progression/BaseUpgradeData.h"
#include "game/progression/DefenderSettingsData.h"
#include "game/progression/EnergyEarningsConfig.h"
#include "game/progression/ObstacleSettingsData.h"
#include "game/progression/Unlocker.h"

class GameBalanceConfig {
public:
    GameBalanceConfig() = default;
    GameBalanceConfig(::EnergyEarningsConfig energyEarningsConfig, BaseUpgradeData upgradeData,
                      ::AgentSettingData agentSettingData, ::ObstacleSettingsData obstacleSettingsData,
                      ::DefenderSettingsData defenderSettingsData, Unlocker unitsUnlocker,
                      Unlocker enemiesUnlocker)
        : _energyEarningsConfig(std::move(energyEarningsConfig)),
          _upgradeData(std::move(upgradeData)),
          _agentSettingData(std::move(agentSettingData)),
          _obstacleSettingsData(std::move(obstacleSettingsData)),
          _defenderSettingsData(std::move(defenderSettingsData)),
          _unitsUnlocker(std::move(unitsUnlocker)),
          _enemiesUnlocker(std::move(enemiesUnlocker)) {}

    // The shared instance, loaded from balance.json under game::ContentRoot() on first access.
    // A broken file throws engine::ContentError (naming the file and the JSON path) and leaves
    // nothing loaded, so the next call tries again. The instance lives until the process ends.
    static GameBalanceConfig& Instance();
    // Forgets the shared instance so the next Instance() reads the content again (tests, tools).
    // Nothing may still hold a reference into the old one.
    static void ResetInstance();

    const ::EnergyEarningsConfig& EnergyEarningsConfig() const { return _energyEarningsConfig; }
    const BaseUpgradeData& UpgradeData() const { return _upgradeData; }
    const ::AgentSettingData& AgentSettingData() const { return _agentSettingData; }
    const ::ObstacleSettingsData& ObstacleSettingsData() const { return _obstacleSettingsData; }
    const ::DefenderSettingsData& DefenderSettingsData() const { return _defenderSettingsData; }
    // Friendly units, obstacles and defenders.
    const Unlocker& UnitsUnlocker() const { return _unitsUnlocker; }
    // Enemy kinds (announcements only; the waves decide what spawns).
    const Unlocker& EnemiesUnlocker() const { return _enemiesUnlocker; }

private:
    ::EnergyEarningsConfig _energyEarningsConfig;
    BaseUpgradeData _upgradeData;
    ::AgentSettingData _agentSettingData;
    ::ObstacleSettingsData _obstacleSettingsData;
    ::DefenderSettingsData _defenderSettingsData;
    Unlocker _unitsUnlocker;
    Unlocker _enemiesUnlocker;
};

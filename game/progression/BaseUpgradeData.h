#pragma once
// The three upgradable stats' rules, inside the balance configuration.
#include "game/progression/StatInfo.h"

class BaseUpgradeData {
public:
    BaseUpgradeData() = default;
    BaseUpgradeData(StatInfo shelterStatInfo, StatInfo energyStatInfo, StatInfo earningsStatInfo)
        : _shelterStatInfo(shelterStatInfo),
          _energyStatInfo(energyStatInfo),
          _earningsStatInfo(earningsStatInfo) {}

    // The Shelter's maximum health.
    const StatInfo& ShelterStatInfo() const { return _shelterStatInfo; }
    // The energy storage's maximum.
    const StatInfo& EnergyStatInfo() const { return _energyStatInfo; }
    // Money credited for a level.
    const StatInfo& EarningsStatInfo() const { return _earningsStatInfo; }

    // True when at least one stat can be bought now: at its level in Statistics the money covers
    // its price and it is below its top level. Tested Shelter, Energy, Earnings; stops at the first.
    bool HasUpgrade() const;
    // The money count covers `price`.
    static bool HasEnoughMoney(int price);

private:
    StatInfo _shelterStatInfo;
    StatInfo _energyStatInfo;
    StatInfo _earningsStatInfo;
};

#pragma once
// The three upgradable stats together, and their saved record: the levels Shelter;Energy;Earnings
// as decimal integers ("3;1;2"). The record and Statistics move together; Statistics is the source
// the rest of the game reads.
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "game/progression/BaseUpgradeData.h"
#include "game/progression/UpgradableStat.h"
#include "game/progression/UpgradeType.h"

class BaseUpgrade {
public:
    // The store key of the saved record.
    static constexpr const char* kSaveKey = "BaseUpgrade";

    // Levels from Statistics. `data` must outlive the upgrade.
    explicit BaseUpgrade(const BaseUpgradeData& data);
    // levels[0] Shelter, levels[1] Energy, levels[2] Earnings; a level below 1 throws
    // ArgumentOutOfRangeError, fewer than three levels throws ArgumentError.
    BaseUpgrade(const BaseUpgradeData& data, std::span<const int> levels);

    UpgradableStat& ShelterStat() { return _shelterStat; }
    UpgradableStat& EnergyStat() { return _energyStat; }
    UpgradableStat& EarningsStat() { return _earningsStat; }
    const UpgradableStat& ShelterStat() const { return _shelterStat; }
    const UpgradableStat& EnergyStat() const { return _energyStat; }
    const UpgradableStat& EarningsStat() const { return _earningsStat; }

    // The stat a card of `type` sells.
    UpgradableStat& Stat(UpgradeType type);

    std::string Serialize() const;
    // A record that does not parse (not exactly three parts, a part that is not an integer, a
    // level below 1) is a damaged save: the stats take their levels from Statistics instead and
    // a warning is logged, so the game goes on and no saved level is lost.
    static std::unique_ptr<BaseUpgrade> Deserialize(const BaseUpgradeData& data, std::string_view text);

    // The saved record, read back against Statistics, which is the truth: a record whose levels
    // differ (a quit between the two saves, an edited store) gives way to the levels in
    // Statistics, with a warning, and is saved again. No record: the levels in Statistics.
    static std::unique_ptr<BaseUpgrade> LoadSaved(const BaseUpgradeData& data);
    // Writes the record under kSaveKey; the caller flushes.
    void Save() const;

private:
    UpgradableStat _shelterStat;
    UpgradableStat _energyStat;
    UpgradableStat _earningsStat;
};

/*
 * Couples a level with its stat rules: setting a level enforces the minimum of 1, and upgrading
 * enforces the maximum.
 */
#include "game/progression/UpgradableStat.h"

#include "engine/core/Errors.h"

UpgradableStat::UpgradableStat(const IStatInfo& statInfo) : _statInfo(&statInfo) {}

UpgradableStat::UpgradableStat(const IStatInfo& statInfo, int level) : _statInfo(&statInfo) {
    SetLevel(level);
}

void UpgradableStat::SetLevel(int level) {
    if (level < 1) throw engine::ArgumentOutOfRangeError("level", "Level must be greater then 0");
    _level = level;
}

void UpgradableStat::Upgrade() {
    if (!CanBeUpgraded()) throw engine::InvalidOperationError("Stat is already at max level");
    // Raised before the event, so listeners already see the new level, value and price.
    ++_level;
    Upgraded.Raise(*this, _level);
}

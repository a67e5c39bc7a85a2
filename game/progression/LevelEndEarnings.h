#pragma once
// The money a level pays when it ends: the Earnings stat's value at its saved level after a
// victory, a quarter of it (truncated) after a defeat, and nothing while the player level is below
// 2 (a defeat in the very first level).
#include <optional>

#include "game/progression/BaseUpgradeData.h"

enum class LevelOutcome { Victory, Defeat };

class LevelEndEarnings {
public:
    // None while Statistics.PlayerLevel is below 2.
    static std::optional<int> Amount(LevelOutcome outcome, const BaseUpgradeData& data);
    // Credits Amount as money gained at the screen's zero point, and saves and flushes it at once:
    // the level number is already saved when the windows open, so a quit before the next level
    // must not lose the pay. Answers the amount credited.
    static std::optional<int> Credit(LevelOutcome outcome, const BaseUpgradeData& data);
};

#pragma once
// One stat's rules coupled with its current level (at least 1).
#include "engine/core/Event.h"
#include "game/progression/IStatInfo.h"

class UpgradableStat {
public:
    // `statInfo` must outlive the stat (it is the balance configuration's, which lives for the run).
    explicit UpgradableStat(const IStatInfo& statInfo);
    // A level below 1 throws ArgumentOutOfRangeError on "level".
    UpgradableStat(const IStatInfo& statInfo, int level);
    UpgradableStat(const UpgradableStat&) = delete;
    UpgradableStat& operator=(const UpgradableStat&) = delete;

    // Raised after each upgrade with the stat and its new level.
    engine::Event<UpgradableStat&, int> Upgraded;

    int Level() const { return _level; }
    // Same check as the constructor: levels start at 1.
    void SetLevel(int level);

    int Value() const { return _statInfo->GetValue(_level); }
    int NextValue() const { return _statInfo->GetNextValue(_level); }
    int Price() const { return _statInfo->GetPrice(_level); }
    bool CanBeUpgraded() const { return _level < _statInfo->MaxLevel(); }
    const IStatInfo& StatInfo() const { return *_statInfo; }

    // Raises the level by one. At the top level throws InvalidOperationError.
    void Upgrade();

private:
    const IStatInfo* _statInfo;
    int _level = 1;
};

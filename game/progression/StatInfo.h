#pragma once
// A stat's rules as the designer sets them. The defaults are only the fallback of an empty asset;
// the game's numbers come from content/balance.json.
#include "game/progression/IStatInfo.h"

class StatInfo : public IStatInfo {
public:
    StatInfo() = default;
    StatInfo(int startValue, int valuePerLevel, int startPrice, float pricePerLevelMultiplier,
             bool hasMaxLevel, int maxLevel)
        : _startValue(startValue),
          _valuePerLevel(valuePerLevel),
          _startPrice(startPrice),
          _pricePerLevelMultiplier(pricePerLevelMultiplier),
          _hasMaxLevel(hasMaxLevel),
          _maxLevel(maxLevel) {}

    // Level 1 costs the start price exactly; each level above multiplies by the multiplier in
    // single precision, one rounded product per level, then truncates toward zero. A price past
    // the int range reads as the largest int (unaffordable) instead of wrapping negative.
    int GetPrice(int level) const override;
    // Start value + value per level x (level - 1), saturating at the int range.
    int GetValue(int level) const override;
    int GetNextValue(int level) const override;
    int StartValue() const override { return _startValue; }
    int MaxLevel() const override;

    int ValuePerLevel() const { return _valuePerLevel; }
    int StartPrice() const { return _startPrice; }
    float PricePerLevelMultiplier() const { return _pricePerLevelMultiplier; }
    bool HasMaxLevel() const { return _hasMaxLevel; }

private:
    int ValueAfter(long long levelsAboveFirst) const;

    int _startValue = 2;
    int _valuePerLevel = 0;
    int _startPrice = 10;
    float _pricePerLevelMultiplier = 1.5f;
    bool _hasMaxLevel = false;
    int _maxLevel = 5;
};

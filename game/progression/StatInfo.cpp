#include "game/progression/StatInfo.h"

#include <cmath>
#include <limits>

namespace {
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// Truncation toward zero that saturates instead of being undefined outside the int range.
int TruncateToInt(double value) {
    if (std::isnan(value)) return kIntMax;
    if (value >= 2147483648.0) return kIntMax;
    if (value <= -2147483649.0) return kIntMin;
    return static_cast<int>(value);
}

int Saturate(long long value) {
    if (value > kIntMax) return kIntMax;
    if (value < kIntMin) return kIntMin;
    return static_cast<int>(value);
}
}  // namespace

int StatInfo::GetPrice(int level) const {
    if (level <= 1) return _startPrice;
    // The prices shown to players come from these exact float products (10, 15, 22, 33, 50, ...);
    // a double-precision power would drift by one here and there.
    float price = static_cast<float>(_startPrice);
    for (int i = 1; i < level; ++i) {
        const float next = price * _pricePerLevelMultiplier;
        // Once the product stops changing (0, infinity, or a multiplier too close to 1 to move
        // it) further levels give the same price, so an endless stat at a huge level stays cheap
        // to price.
        if (next == price) break;
        price = next;
        if (_pricePerLevelMultiplier >= 1.0f && std::fabs(price) >= 2147483648.0f) break;
    }
    return TruncateToInt(price);
}

int StatInfo::ValueAfter(long long levelsAboveFirst) const {
    // The product goes through a float, as the designers' tables were computed; exact up to 2^24.
    const float product = static_cast<float>(_valuePerLevel) * static_cast<float>(levelsAboveFirst);
    return Saturate(static_cast<long long>(_startValue) + TruncateToInt(product));
}

int StatInfo::GetValue(int level) const {
    return ValueAfter(static_cast<long long>(level) - 1);
}

int StatInfo::GetNextValue(int level) const {
    return ValueAfter(level);
}

int StatInfo::MaxLevel() const {
    return _hasMaxLevel ? _maxLevel : kIntMax;
}

#pragma once
// Tags each stat of the upgrade model and its card in the upgrade window.
#include <cstdint>

enum class UpgradeType : std::int32_t {
    Shelter = 0,
    Energy = 1,
    Earnings = 2,
};

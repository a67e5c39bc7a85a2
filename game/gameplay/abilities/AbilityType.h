#pragma once
// The nine card abilities. Content files name them by these names; the values are stable.
#include <array>
#include <cstdint>
#include <string_view>

namespace Gameplay::Abilities {

enum class AbilityType : std::int32_t {
    SpawnMeleeAUnits = 0,
    SpawnArcherAUnits = 1,
    SpawnArcherBUnits = 2,
    SpawnMeleeBUnits = 3,
    SpawnSpearUnits = 4,
    SpawnBerserkAUnits = 5,
    SpawnFenceObstacle = 6,
    SpawnStakesObstacle = 7,
    SpawnMortarDefender = 8,
};

inline constexpr std::array<std::string_view, 9> kAbilityTypeNames{
    "SpawnMeleeAUnits",   "SpawnArcherAUnits",   "SpawnArcherBUnits",
    "SpawnMeleeBUnits",   "SpawnSpearUnits",     "SpawnBerserkAUnits",
    "SpawnFenceObstacle", "SpawnStakesObstacle", "SpawnMortarDefender"};

constexpr std::string_view ToString(AbilityType type) {
    auto index = static_cast<std::size_t>(type);
    return index < kAbilityTypeNames.size() ? kAbilityTypeNames[index] : std::string_view("?");
}

// How an ability takes the finger: along a stroke, at one touched point, or not at all.
enum class AbilityInteractionType : std::int32_t { Drawing = 0, Zone = 1, Global = 2 };

}  // namespace Gameplay::Abilities

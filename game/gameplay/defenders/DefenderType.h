#pragma once
// The kinds of defender the player can place.
#include <array>
#include <cstdint>
#include <string_view>

namespace Defenders {

enum class DefenderType : std::int32_t {
    Mortar = 0,
};

inline constexpr std::array<std::string_view, 1> kDefenderTypeNames{"Mortar"};

constexpr std::string_view ToString(DefenderType type) {
    auto index = static_cast<std::size_t>(type);
    return index < kDefenderTypeNames.size() ? kDefenderTypeNames[index] : std::string_view("?");
}

}  // namespace Defenders

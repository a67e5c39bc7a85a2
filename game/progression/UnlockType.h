#pragma once
// Which of an unlock entry's type fields is meant.
#include <array>
#include <cstdint>
#include <string_view>

enum class UnlockType : std::int32_t {
    None = 0,
    Agent = 1,  // a unit or enemy kind
    Obstacle = 2,
    Defender = 3,
};

inline constexpr std::array<std::string_view, 4> kUnlockTypeNames{"None", "Agent", "Obstacle", "Defender"};

constexpr std::string_view ToString(UnlockType type) {
    auto index = static_cast<std::size_t>(type);
    return index < kUnlockTypeNames.size() ? kUnlockTypeNames[index] : std::string_view("?");
}

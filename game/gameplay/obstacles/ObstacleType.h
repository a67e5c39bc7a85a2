#pragma once
// The kinds of obstacle the player can draw.
#include <array>
#include <cstdint>
#include <string_view>

namespace Gameplay::Entities {

enum class ObstacleType : std::int32_t {
    Fence = 0,
    Stakes = 1,
};

inline constexpr std::array<std::string_view, 2> kObstacleTypeNames{"Fence", "Stakes"};

constexpr std::string_view ToString(ObstacleType type) {
    auto index = static_cast<std::size_t>(type);
    return index < kObstacleTypeNames.size() ? kObstacleTypeNames[index] : std::string_view("?");
}

}  // namespace Gameplay::Entities

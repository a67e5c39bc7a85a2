#pragma once
// Which side a fighter is on; picks the friendly or the enemy icon table.
#include <array>
#include <cstdint>
#include <string_view>

namespace Gameplay::Entities {

enum class AgentSideType : std::int32_t {
    Friendly = 0,
    Enemy = 1,
};

inline constexpr std::array<std::string_view, 2> kAgentSideTypeNames{"Friendly", "Enemy"};

constexpr std::string_view ToString(AgentSideType side) {
    auto index = static_cast<std::size_t>(side);
    return index < kAgentSideTypeNames.size() ? kAgentSideTypeNames[index] : std::string_view("?");
}

}  // namespace Gameplay::Entities

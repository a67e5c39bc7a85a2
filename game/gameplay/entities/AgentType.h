#pragma once
// The kinds of fighter. One enum serves both sides: the side decides the template and the brain.
#include <array>
#include <cstdint>
#include <string_view>

namespace Gameplay::Entities {

enum class AgentType : std::int32_t {
    MeleeA = 0,
    ArcherA = 1,
    ArcherB = 2,
    MeleeB = 3,
    Spear = 4,
    BerserkA = 5,
};

// Names in value order, as content files write them.
inline constexpr std::array<std::string_view, 6> kAgentTypeNames{"MeleeA", "ArcherA", "ArcherB",
                                                                 "MeleeB", "Spear",   "BerserkA"};

constexpr std::string_view ToString(AgentType type) {
    auto index = static_cast<std::size_t>(type);
    return index < kAgentTypeNames.size() ? kAgentTypeNames[index] : std::string_view("?");
}

}  // namespace Gameplay::Entities

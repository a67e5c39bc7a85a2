#pragma once
// Small enums shared across the progression screens.
#include <array>
#include <cstdint>
#include <string_view>

namespace Enums {

// Only Money is earned or spent; the other two are counters nothing feeds yet.
enum class ResourceType : std::int32_t {
    Money = 0,
    Resource2 = 1,
    Resource3 = 2,
};

// Names in value order; each counter is saved under its name.
inline constexpr std::array<std::string_view, 3> kResourceTypeNames{"Money", "Resource2", "Resource3"};
inline constexpr std::array<ResourceType, 3> kResourceTypes{ResourceType::Money, ResourceType::Resource2,
                                                            ResourceType::Resource3};

constexpr std::string_view ToString(ResourceType type) {
    auto index = static_cast<std::size_t>(type);
    return index < kResourceTypeNames.size() ? kResourceTypeNames[index] : std::string_view("?");
}

}  // namespace Enums

#pragma once
// The season and the road layout a level's battlefield is dressed in.
#include <array>
#include <string_view>

enum class EnvironmentGlobalType : int { Summer = 0, Winter = 1 };

enum class EnvironmentVariantType : int {
    DirectRoad = 0,
    CrossRoad = 1,
    LeftRoad = 2,
    RightRoad = 3,
    YRoad = 4
};

// Names in value order, as content files write them.
inline constexpr std::array<std::string_view, 2> kEnvironmentGlobalTypeNames{"Summer", "Winter"};
inline constexpr std::array<std::string_view, 5> kEnvironmentVariantTypeNames{
    "DirectRoad", "CrossRoad", "LeftRoad", "RightRoad", "YRoad"};

constexpr std::string_view ToString(EnvironmentGlobalType type) {
    auto i = static_cast<std::size_t>(type);
    return i < kEnvironmentGlobalTypeNames.size() ? kEnvironmentGlobalTypeNames[i] : std::string_view("?");
}

constexpr std::string_view ToString(EnvironmentVariantType type) {
    auto i = static_cast<std::size_t>(type);
    return i < kEnvironmentVariantTypeNames.size() ? kEnvironmentVariantTypeNames[i] : std::string_view("?");
}

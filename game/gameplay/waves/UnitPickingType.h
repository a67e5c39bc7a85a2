#pragma once
// Which of a wave's two pickings is used: one kind with a count, or several in array order.
#include <array>
#include <cstdint>
#include <string_view>

namespace Gameplay {

enum class UnitPickingType : std::int32_t { OnlyOne = 0, Multiple = 1 };

inline constexpr std::array<std::string_view, 2> kUnitPickingTypeNames{"OnlyOne", "Multiple"};

}  // namespace Gameplay

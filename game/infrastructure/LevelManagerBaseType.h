#pragma once
#include <cstdint>

namespace Infrastructure {

// How the game scene loads its levels.
enum class LevelManagerBaseType : std::int32_t { Templates = 0, Scenes = 1 };

}  // namespace Infrastructure

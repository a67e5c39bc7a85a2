#pragma once
// The haptic kinds the game requests, lowest priority first (see VibrationHandler).
#include <cstdint>

enum class MyHapticTypes : std::int32_t {
    LightImpact = 0,
    MediumImpact = 1,
    HeavyImpact = 2,
    RigidImpact = 3,
    SoftImpact = 4,
    Selection = 5,
    Failure = 6,
    Success = 7,
    Warning = 8,
};

#pragma once
// Deterministic random numbers (xoshiro128**): the same seed gives the same sequence on every
// machine, because the mapping to ranges is our own and not the standard library's.
#include <array>
#include <cstdint>

#include "engine/core/Vector2.h"

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }

    void Seed(std::uint64_t seed);
    std::uint32_t NextUInt();

    // Uniform integer in [min, max); returns min when max <= min.
    int Range(int min, int max);
    // Uniform float in [min, max].
    float Range(float min, float max);
    // Uniform float in [0, 1).
    float Value();
    // Uniform point inside the unit circle.
    Vector2 InsideUnitCircle();

    // The generator's whole state (determinism checks hash it).
    std::array<std::uint32_t, 4> State() const { return {s_[0], s_[1], s_[2], s_[3]}; }

    // The process-wide generator behind the game's static random calls; seeded from --seed.
    static Random& Global();

private:
    std::uint32_t s_[4] = {};
};

}  // namespace engine

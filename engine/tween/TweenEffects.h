#pragma once
// Offsets of punch and shake tweens: a path of waypoints from rest, through `segments - 1` points,
// back to rest, walked at constant speed. The segment count follows the vibrato per second.
#include <cstdint>

#include "engine/core/Random.h"
#include "engine/core/Vector3.h"

namespace engine {

// Waypoint segments for `vibrato` vibrations per second over `duration` (at least 2).
int EffectSegments(int vibrato, float duration);

// Punch: swings towards `punch`, back past rest by `elasticity` (0..1) of the swing, and so on,
// shrinking linearly to rest. `t` is normalised time.
Vector3 PunchOffset(Vector3 punch, int segments, float elasticity, float t);

// Shake: each waypoint turns away from the opposite of the previous direction by up to
// `randomness` degrees, scaled per axis by `strength`, and shrinks towards the end when fading out.
// Deterministic for a seed; walking forward costs one waypoint per segment entered, walking
// backward replays from the seed.
class ShakePath {
public:
    void Reset(std::uint32_t seed, int segments, Vector3 strength, float randomness, bool fadeOut);
    Vector3 Evaluate(float t);

private:
    Vector3 NextPoint(int index);

    Random random_;
    std::uint32_t seed_ = 1;
    int segments_ = 2;
    Vector3 strength_;
    float randomness_ = 90;
    bool fadeOut_ = true;
    int segment_ = -1;  // segment whose end points are cached
    Vector3 from_, to_;
    Vector3 direction_;  // direction of `to_`
};

}  // namespace engine

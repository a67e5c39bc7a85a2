/*
 * Computes the offsets of punch and shake tweens as straight lines between waypoints. Both use
 * Locate to turn normalised time into a segment and a position inside it. Punch derives its
 * waypoints from the index alone, while ShakePath draws them one after another from a seeded
 * generator and caches the current pair.
 */
#include "engine/tween/TweenEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Quaternion.h"

namespace engine {

int EffectSegments(int vibrato, float duration) {
    // 10 vibrations per second over 0.5 s give 5 segments; a zero or negative vibrato gives the
    // minimum of 2.
    float count = static_cast<float>(std::max(vibrato, 0)) * std::max(duration, 0.0f);
    return std::max(2, static_cast<int>(std::round(count)));
}

namespace {
// Segment index and position inside it for normalised time `t`.
void Locate(int segments, float t, int& segment, float& local) {
    t = std::clamp(t, 0.0f, 1.0f);
    float s = t * static_cast<float>(segments);
    // At t = 1 the index would be one too high; the cap keeps the last segment with `local` = 1,
    // its end point.
    segment = std::min(static_cast<int>(s), segments - 1);
    local = s - static_cast<float>(segment);
}
}  // namespace

Vector3 PunchOffset(Vector3 punch, int segments, float elasticity, float t) {
    // Waypoint j (1..segments-1): alternating sides, shrinking linearly; 0 and `segments` are rest.
    auto point = [&](int j) -> Vector3 {
        if (j <= 0 || j >= segments) return Vector3::Zero();
        // With 5 segments and elasticity 0.5 the factors for j = 1 to 4 are 1, -0.375, 0.5 and
        // -0.125.
        float decay = 1.0f - static_cast<float>(j - 1) / static_cast<float>(segments - 1);
        float side = (j % 2 == 1) ? 1.0f : -std::clamp(elasticity, 0.0f, 1.0f);
        return punch * (decay * side);
    };
    int segment;
    float local;
    Locate(segments, t, segment, local);
    return Vector3::Lerp(point(segment), point(segment + 1), local);
}

void ShakePath::Reset(std::uint32_t seed, int segments, Vector3 strength, float randomness, bool fadeOut) {
    seed_ = seed;
    segments_ = std::max(segments, 2);
    strength_ = strength;
    randomness_ = std::clamp(randomness, 0.0f, 180.0f);
    fadeOut_ = fadeOut;
    // Forces the next Evaluate to reseed and start from rest.
    segment_ = -1;
}

// Must be called with index 1, 2, 3... in order, since each point uses the previous direction and
// the generator's state.
Vector3 ShakePath::NextPoint(int index) {
    if (index >= segments_) return Vector3::Zero();
    Vector3 direction;
    if (index == 1) {
        direction =
            Vector3{random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f)};
        if (direction.SqrMagnitude() < 1e-6f) direction = Vector3::Up();
        direction = direction.Normalized();
    } else {
        // Turn the way back by a random angle about a random axis across it.
        Vector3 back = -direction_;
        Vector3 probe{random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f)};
        Vector3 axis = Vector3::Cross(back, probe);
        // The probe may be parallel to `back`, leaving no axis; if Right is parallel too, Up
        // cannot be.
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(back, Vector3::Right());
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(back, Vector3::Up());
        float angle = random_.Range(-randomness_, randomness_);
        direction = (Quaternion::AngleAxis(angle, axis) * back).Normalized();
    }
    direction_ = direction;
    float amplitude =
        fadeOut_ ? 1.0f - static_cast<float>(index - 1) / static_cast<float>(segments_ - 1) : 1.0f;
    return Vector3::Scale(direction, strength_) * amplitude;
}

Vector3 ShakePath::Evaluate(float t) {
    int segment;
    float local;
    Locate(segments_, t, segment, local);
    if (segment < segment_ || segment_ < 0) {
        random_.Seed(seed_);
        segment_ = 0;
        from_ = Vector3::Zero();
        to_ = NextPoint(1);
    }
    // Steps through skipped segments as well, so the path does not depend on the frame rate.
    while (segment_ < segment) {
        ++segment_;
        from_ = to_;
        to_ = NextPoint(segment_ + 1);
    }
    return Vector3::Lerp(from_, to_, local);
}

}  // namespace engine

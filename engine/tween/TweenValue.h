/*
 * Each supported type is flattened into float lanes by its traits' To and rebuilt by From, so
 * playback can blend, mask and store lanes without knowing the type. The concept at the end admits
 * just the types that have such a specialization.
 */
#pragma once
// The values a tween can carry, packed into four floats so one pooled record serves all of them.
#include <type_traits>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

struct TweenValue {
    float v[4] = {0, 0, 0, 0};
};

// Declared but never defined here, so using a type without a specialization fails to compile.
template <class T>
struct TweenValueTraits;

template <>
struct TweenValueTraits<float> {
    static constexpr int kChannels = 1;
    static TweenValue To(float x) { return {{x, 0, 0, 0}}; }
    static float From(const TweenValue& t) { return t.v[0]; }
};
template <>
struct TweenValueTraits<Vector2> {
    static constexpr int kChannels = 2;
    // Unused lanes stay 0: (3, 5) packs to {3, 5, 0, 0}, and blending two such values keeps the
    // last two lanes at 0.
    static TweenValue To(Vector2 x) { return {{x.x, x.y, 0, 0}}; }
    static Vector2 From(const TweenValue& t) { return {t.v[0], t.v[1]}; }
};
template <>
struct TweenValueTraits<Vector3> {
    static constexpr int kChannels = 3;
    static TweenValue To(Vector3 x) { return {{x.x, x.y, x.z, 0}}; }
    static Vector3 From(const TweenValue& t) { return {t.v[0], t.v[1], t.v[2]}; }
};
template <>
struct TweenValueTraits<Color> {
    static constexpr int kChannels = 4;
    static TweenValue To(Color x) { return {{x.r, x.g, x.b, x.a}}; }
    static Color From(const TweenValue& t) { return {t.v[0], t.v[1], t.v[2], t.v[3]}; }
};
template <>
struct TweenValueTraits<Quaternion> {
    static constexpr int kChannels = 4;
    static TweenValue To(Quaternion x) { return {{x.x, x.y, x.z, x.w}}; }
    static Quaternion From(const TweenValue& t) { return {t.v[0], t.v[1], t.v[2], t.v[3]}; }
};

// decay_t strips const and references, so const Color& qualifies just as Color does.
template <class T>
concept TweenableValue = requires {
    TweenValueTraits<std::decay_t<T>>::kChannels;
};

}  // namespace engine

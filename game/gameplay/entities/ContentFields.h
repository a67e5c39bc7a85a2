#pragma once
// Field readers with the game's rules for content numbers.
#include <limits>
#include <vector>

#include "engine/core/NameHash.h"
#include "engine/runtime/ComponentRegistry.h"

namespace Gameplay::Entities::ContentFields {

// Hit points, damage: whole numbers from 0 up.
inline int NonNegativeInt(const engine::JsonView& v) {
    return v.Int(0, std::numeric_limits<int>::max());
}

// Radii, widths, multipliers: finite, from 0 up.
inline float NonNegativeFloat(const engine::JsonView& v) {
    return v.Float(0.0f, std::numeric_limits<float>::max());
}

// Intervals: finite and above 0 (a zero interval would fire every frame).
inline float PositiveFloat(const engine::JsonView& v) {
    const float f = v.Float();
    if (!(f > 0.0f)) v.Fail("expected a number greater than 0");
    return f;
}

// A base class's member as one of T's, so ComponentTypeBuilder<T>::Field takes it as T's own: a
// reference field is then read once per description, not parsed at every build.
template <class T, class V, class B>
constexpr V T::*Member(V B::*member) {
    return static_cast<V T::*>(member);
}

// Animator names ("Idle") as their hashes.
inline std::vector<engine::NameHash> NameHashes(const engine::JsonView& v) {
    std::vector<engine::NameHash> out;
    for (const engine::JsonView& item : v.Items()) out.push_back(engine::HashName(item.NonEmptyString()));
    return out;
}

}  // namespace Gameplay::Entities::ContentFields

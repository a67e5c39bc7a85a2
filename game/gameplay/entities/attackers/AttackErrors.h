#pragma once
// The one error every attacker raises when asked to attack while it still holds a target.
#include "engine/core/Errors.h"

namespace Gameplay::Entities {

inline constexpr const char* kSwitchTargetsWhileAttacking =
    "Can't switch targets while attacking. Stop attack first, then attack other target";

// Throws when `attacker` already has a target.
template <class A>
void RequireNoTarget(const A& attacker) {
    if (attacker.HasTarget()) throw engine::InvalidOperationError(kSwitchTargetsWhileAttacking);
}

}  // namespace Gameplay::Entities

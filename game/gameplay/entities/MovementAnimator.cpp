/*
 * Eases the animator's speed parameter towards the scaled input by a share that grows with frame
 * time.
 */
#include "game/gameplay/entities/MovementAnimator.h"

#include <algorithm>

#include "engine/runtime/Time.h"

namespace Gameplay::Entities {

void MovementAnimator::SetMovementSpeed(float value) {
    // A 0.02 s frame gives a share of 0.1; the clamp keeps frames longer than 0.2 s from
    // overshooting.
    const float blend = std::clamp(engine::Time::DeltaTime() * 5.0f, 0.0f, 1.0f);
    const float smoothed = _lastValue + (_animationSpeedMultiplier * value - _lastValue) * blend;
    if (engine::Animator* a = _animator.Get()) a->SetFloat(kMovementSpeed, smoothed);
    _lastValue = smoothed;
}

}  // namespace Gameplay::Entities

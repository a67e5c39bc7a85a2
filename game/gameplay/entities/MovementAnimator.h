#pragma once
// Feeds the walk blend: "MovementSpeed" follows the body's speed, smoothed over about 0.2 s.
#include "engine/animation/Animator.h"
#include "engine/runtime/Component.h"

namespace Gameplay::Entities {

class MovementAnimator : public engine::Component {
public:
    static constexpr engine::NameHash kMovementSpeed = engine::HashName("MovementSpeed");

    // `value`: world units per second; called every frame by Movement.
    void SetMovementSpeed(float value);
    float LastValue() const { return _lastValue; }

    engine::Ref<engine::Animator> _animator;
    float _animationSpeedMultiplier = 1.0f;

private:
    float _lastValue = 0.0f;
};

}  // namespace Gameplay::Entities

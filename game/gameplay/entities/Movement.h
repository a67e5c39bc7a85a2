#pragma once
// An agent's legs: orders to the navigation-mesh agent, turning to face a target, and the walk
// blend of the animator. Orders to a disabled navigation agent are ignored.
#include "engine/core/Vector3.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/runtime/Component.h"

namespace Gameplay::Entities {

class MovementAnimator;

class Movement : public engine::Component {
public:
    void Move(engine::Vector3 point);
    void Stop();
    // Disables the navigation agent: the body stops and leaves avoidance.
    void DisableCollision();
    void SetMovementSpeed(float speed);
    // Turns the agent towards `point` by at most angular speed x frame time; see Movement.cpp.
    void RotateTowards(engine::Vector3 point);

    engine::Vector3 Position() const;
    engine::Vector3 Velocity() const;
    bool IsMoving() const;

    engine::NavMeshAgent* NavMeshAgent() const { return _navMeshAgent.Get(); }

    void Update() override;

    engine::Ref<engine::NavMeshAgent> _navMeshAgent;
    engine::Ref<MovementAnimator> _movementAnimator;

private:
    bool AgentEnabled() const;
};

}  // namespace Gameplay::Entities

/*
 * Passes walking orders to the navigation agent and reads position and velocity back from it,
 * while facing is written straight to the node. Move and Stop need an enabled agent; the speed
 * setter and the getters only need one to exist. Update hands the current speed to the animator.
 */
#include "game/gameplay/entities/Movement.h"

#include <algorithm>

#include "engine/core/Quaternion.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Time.h"
#include "game/gameplay/entities/MovementAnimator.h"

namespace Gameplay::Entities {

bool Movement::AgentEnabled() const {
    engine::NavMeshAgent* agent = _navMeshAgent.Get();
    return agent && agent->Enabled();
}

void Movement::Move(engine::Vector3 point) {
    if (!AgentEnabled()) return;
    // Clears the halt left by an earlier Stop; without it the new destination would be set on an
    // agent that is still stopped.
    _navMeshAgent->SetIsStopped(false);
    _navMeshAgent->SetDestination(point);
}

void Movement::Stop() {
    if (!AgentEnabled()) return;
    _navMeshAgent->SetIsStopped(true);
}

void Movement::DisableCollision() {
    if (engine::NavMeshAgent* agent = _navMeshAgent.Get()) agent->SetEnabled(false);
}

void Movement::SetMovementSpeed(float speed) {
    if (engine::NavMeshAgent* agent = _navMeshAgent.Get()) agent->SetSpeed(speed);
}

// Without an agent the turn step is 0. The squared distance is capped at 1e9 before the cast, so
// its double, 2e9, still fits a 32-bit int; a target 3 units away gives priority 18.
void Movement::RotateTowards(engine::Vector3 point) {
    engine::Node& node = GetNode();
    const engine::Vector3 position = node.Position();
    const engine::Vector3 direction = point - position;
    engine::NavMeshAgent* agent = _navMeshAgent.Get();
    // A zero direction has no facing to turn to, so the rotation is left alone.
    if (direction.SqrMagnitude() > 0) {
        // The pitch is kept: an archer on a slope looks up or down at its target.
        const engine::Quaternion wanted = engine::Quaternion::LookRotation(direction, engine::Vector3::Up());
        const float step = (agent ? agent->AngularSpeed() : 0.0f) * engine::Time::DeltaTime();
        node.SetRotation(engine::Quaternion::RotateTowards(node.Rotation(), wanted, step));
    }
    // Closer agents get the lower (more important) avoidance number, so the crowd lets them through.
    if (agent && agent->Enabled() && !agent->IsStopped())
        agent->SetAvoidancePriority(2 * static_cast<int>(std::min(direction.SqrMagnitude(), 1.0e9f)));
}

engine::Vector3 Movement::Position() const {
    if (engine::NavMeshAgent* agent = _navMeshAgent.Get()) return agent->Position();
    return GetNode().Position();
}

engine::Vector3 Movement::Velocity() const {
    if (engine::NavMeshAgent* agent = _navMeshAgent.Get()) return agent->Velocity();
    return {};
}

// Speeds up to and including 0.2 count as standing, as does a body without an agent.
bool Movement::IsMoving() const {
    return Velocity().Magnitude() > 0.2f;
}

void Movement::Update() {
    if (MovementAnimator* animator = _movementAnimator.Get())
        animator->SetMovementSpeed(Velocity().Magnitude());
}

}  // namespace Gameplay::Entities

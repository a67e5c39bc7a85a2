/*
 * Links a node to its body in the navigation service's crowd. OnEnable registers with the service
 * and then tries to attach; an agent without a matching surface stays registered but detached.
 * While attached, id_, crowd_ and surface_ are set together, setters write the field first and
 * then pass it to the crowd, and the getters read the crowd's record through State. Follow copies
 * that record back to the node, so the crowd leads and the node trails it.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationService.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Runtime.h"

namespace engine {

// Covers an agent destroyed while still listed. Without a current runtime or its service there is
// no list to leave, and crowd_ must not be used, so Detach runs only once the service is found.
NavMeshAgent::~NavMeshAgent() {
    if (listed_ && Runtime::HasCurrent())
        if (auto* nav = Runtime::Current().FindService<NavigationService>()) {
            Detach();
            nav->RemoveAgent(*this);
        }
}

CrowdAgentParams NavMeshAgent::Params() const {
    CrowdAgentParams p;
    p.radius = _radius;
    p.height = _height;
    p.speed = _speed;
    p.acceleration = _acceleration;
    p.stoppingDistance = _stoppingDistance;
    p.avoidancePriority = _avoidancePriority;
    p.autoBraking = _autoBraking;
    return p;
}

// Null while detached or when the crowd does not know the id; the getters below turn that into a
// neutral answer.
const CrowdAgent* NavMeshAgent::State() const {
    return crowd_ ? crowd_->Get(id_) : nullptr;
}

void NavMeshAgent::OnEnable() {
    Runtime::Current().Service<NavigationService>().AddAgent(*this);
    listed_ = true;
    Attach();
}

void NavMeshAgent::OnDisable() {
    Detach();
    if (auto* nav = Runtime::Current().FindService<NavigationService>()) nav->RemoveAgent(*this);
    listed_ = false;
}

// May be called repeatedly: an attached agent returns at once. crowd_ and surface_ are set only
// after the crowd has accepted the agent, so a refused one stays fully detached.
void NavMeshAgent::Attach() {
    if (Attached()) return;
    auto& nav = Runtime::Current().Service<NavigationService>();
    NavMeshSurface* surface = nav.FindSurface(_agentTypeId);
    if (!surface) return;  // joins when a surface of its kind is enabled
    id_ = nav.GetCrowd().AddAgent(surface->GetNavMesh(), GetNode().Position(), Params());
    if (id_.IsNull()) {
        Log::Error("{}: navigation agent could not join the crowd", GetNode().Name());
        return;
    }
    surface_ = surface;
    crowd_ = &nav.GetCrowd();
    // SetIsStopped may have been called while detached; the new crowd entry has to learn of it.
    nav.GetCrowd().SetStopped(id_, stopped_);
    const CrowdAgent& a = *nav.GetCrowd().Get(id_);
    // Puts the node where the crowd placed the body, so the two start out together.
    if (a.onMesh) GetNode().SetPosition(a.position);
}

void NavMeshAgent::Detach() {
    // Must come before Orphan, which clears the id that the crowd needs. A second Detach finds
    // crowd_ null and does nothing more.
    if (crowd_) crowd_->RemoveAgent(id_);
    Orphan();
}

void NavMeshAgent::Orphan() {
    id_ = {};
    crowd_ = nullptr;
    surface_ = nullptr;
}

NavMeshSurface* NavMeshAgent::Surface() const {
    return Attached() ? surface_ : nullptr;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!target.IsFinite()) {
        Log::Error("{}: destination ({}, {}, {}) is not finite; ignored", GetNode().Name(), target.x,
                   target.y, target.z);
        return false;
    }
    if (!crowd_ || !IsActiveAndEnabled()) {
        Log::Warning("{}: SetDestination needs an enabled agent placed on a navigation surface",
                     GetNode().Name());
        return false;
    }
    return crowd_->SetDestination(id_, target);
}

Vector3 NavMeshAgent::Destination() const {
    const CrowdAgent* a = State();
    return a && a->hasDestination ? a->destination : Position();
}

void NavMeshAgent::ResetPath() {
    if (crowd_) crowd_->ResetPath(id_);
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    stopped_ = stopped;
    if (crowd_) crowd_->SetStopped(id_, stopped);
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!position.IsFinite()) {
        Log::Error("{}: warp position ({}, {}, {}) is not finite; ignored", GetNode().Name(), position.x,
                   position.y, position.z);
        return false;
    }
    // Detached agents still move their node, but the result is false because no mesh placement
    // took place.
    if (!crowd_) {
        GetNode().SetPosition(position);
        return false;
    }
    const bool placed = crowd_->Warp(id_, position);
    // Read back even after a failed warp, so the node matches the position the crowd holds rather
    // than the requested one.
    GetNode().SetPosition(crowd_->Get(id_)->position);
    return placed;
}

void NavMeshAgent::Set(float& field, float value, bool mustBePositive, const char* what) {
    // Zero is fine for speed, where it means standing still, but not for radius or height. NaN,
    // infinity and negative values are refused for every field.
    if (!std::isfinite(value) || value < 0 || (mustBePositive && value == 0)) {
        Log::Error("{}: navigation agent {} {} refused; keeping {}", GetNode().Name(), what, value, field);
        return;
    }
    field = value;
    // Sends the whole set, so fields changed directly, such as _autoBraking, reach the crowd here
    // too. Angular speed is not part of Params: Follow applies it.
    if (crowd_) crowd_->SetParams(id_, Params());
}

void NavMeshAgent::SetSpeed(float speed) {
    Set(_speed, speed, false, "speed");
}
void NavMeshAgent::SetAngularSpeed(float degreesPerSecond) {
    Set(_angularSpeed, degreesPerSecond, false, "angular speed");
}
void NavMeshAgent::SetAcceleration(float acceleration) {
    Set(_acceleration, acceleration, false, "acceleration");
}
void NavMeshAgent::SetStoppingDistance(float distance) {
    Set(_stoppingDistance, distance, false, "stopping distance");
}
void NavMeshAgent::SetRadius(float radius) {
    Set(_radius, radius, true, "radius");
}
void NavMeshAgent::SetHeight(float height) {
    Set(_height, height, true, "height");
}

void NavMeshAgent::SetAvoidancePriority(int priority) {
    _avoidancePriority = priority;
    if (crowd_) crowd_->SetAvoidancePriority(id_, priority);
}

Vector3 NavMeshAgent::Velocity() const {
    const CrowdAgent* a = State();
    return a && IsActiveAndEnabled() ? a->velocity : Vector3::Zero();
}

Vector3 NavMeshAgent::DesiredVelocity() const {
    const CrowdAgent* a = State();
    return a && IsActiveAndEnabled() ? a->desiredVelocity : Vector3::Zero();
}

Vector3 NavMeshAgent::Position() const {
    const CrowdAgent* a = State();
    return a && a->onMesh ? a->position : GetNode().Position();
}

float NavMeshAgent::RemainingDistance() const {
    const CrowdAgent* a = State();
    if (!a || !a->hasDestination) return 0;
    // Infinity while the first path is being found keeps a test like "distance below 1" from
    // reporting arrival too early. During a re-path the old path still counts, so its distance is
    // returned.
    return a->pathPending && !a->hasPath ? std::numeric_limits<float>::infinity() : a->remainingDistance;
}

bool NavMeshAgent::HasPath() const {
    const CrowdAgent* a = State();
    return a && a->hasPath;
}

bool NavMeshAgent::PathPending() const {
    const CrowdAgent* a = State();
    return a && a->pathPending;
}

bool NavMeshAgent::IsOnNavMesh() const {
    const CrowdAgent* a = State();
    return a && a->onMesh;
}

void NavMeshAgent::Follow(float dt) {
    const CrowdAgent* a = State();
    if (!a || !a->onMesh) return;
    Node& node = GetNode();
    node.SetPosition(a->position);
    if (!_updateRotation) return;
    // Height is dropped so that walking up a slope does not pitch the node.
    const Vector3 flat{a->velocity.x, 0, a->velocity.z};
    // Compares squared speed: below 0.01 units per second the direction is too unsteady to turn
    // towards, so the node keeps its heading.
    if (flat.SqrMagnitude() < 1e-4f) return;
    const Quaternion want = Quaternion::LookRotation(flat);
    // Limits the turn per call: 120 degrees per second with dt 0.02 gives at most 2.4 degrees.
    node.SetRotation(Quaternion::RotateTowards(node.Rotation(), want, _angularSpeed * dt));
}

}  // namespace engine

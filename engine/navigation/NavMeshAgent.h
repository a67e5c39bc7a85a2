#pragma once
// A body that walks a navigation surface: it joins the run's crowd when enabled (and leaves it when
// disabled), and its node follows the crowd every frame, turning towards its motion at its angular
// speed. Editor fields are the settings it joins with; the setters below change them live.
#include "engine/core/Vector3.h"
#include "engine/navigation/Crowd.h"
#include "engine/runtime/Component.h"

namespace engine {

class NavMeshSurface;

class NavMeshAgent : public Component {
public:
    int _agentTypeId = 0;  // which surface it walks
    float _speed = 3.5f;
    float _angularSpeed = 120.0f;  // degrees per second
    float _acceleration = 8.0f;
    float _stoppingDistance = 0.0f;
    float _radius = 0.5f;
    float _height = 2.0f;
    int _avoidancePriority = 50;  // lower is more important
    bool _autoBraking = true;
    bool _updateRotation = true;

    ~NavMeshAgent() override;

    // Walks to the nearest reachable point near `target`. False (logged) for a non-finite point,
    // an agent that is disabled or off the mesh, or no mesh near the point.
    bool SetDestination(Vector3 target);
    Vector3 Destination() const;
    void ResetPath();
    bool IsStopped() const { return stopped_; }
    void SetIsStopped(bool stopped);
    // Moves the agent (and its node) at once; false (logged) when it cannot be placed on the mesh.
    bool Warp(Vector3 position);

    float Speed() const { return _speed; }
    void SetSpeed(float speed);
    float AngularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond);
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float acceleration);
    float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float distance);
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    int AvoidancePriority() const { return _avoidancePriority; }
    void SetAvoidancePriority(int priority);

    // Zero while disabled or off the mesh.
    Vector3 Velocity() const;
    Vector3 DesiredVelocity() const;
    Vector3 Position() const;  // on the mesh; the node's position while detached
    float RemainingDistance() const;
    bool HasPath() const;
    bool PathPending() const;
    bool IsOnNavMesh() const;
    // The surface it walks, null while detached.
    NavMeshSurface* Surface() const;

    void OnEnable() override;
    void OnDisable() override;

    // Used by the navigation service.
    bool Attached() const { return !id_.IsNull(); }
    void Attach();
    void Detach();
    void Follow(float dt);
    // The service is going away before this agent: forget its crowd without calling it.
    void Orphan();

private:
    const CrowdAgent* State() const;
    CrowdAgentParams Params() const;
    // Stores a new setting when it is usable (else logs and keeps the old one), then updates the crowd.
    void Set(float& field, float value, bool mustBePositive, const char* what);

    friend class NavigationService;
    CrowdAgentId id_;
    int serviceSlot_ = -1;    // index in the service's list while listed
    Crowd* crowd_ = nullptr;  // the service's, while attached: no service look-up per query
    NavMeshSurface* surface_ = nullptr;
    bool stopped_ = false;
    bool listed_ = false;
};

}  // namespace engine

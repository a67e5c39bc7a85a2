#pragma once
// One projectile in flight, flown in closed form from its launch data (start, end, duration): no
// physics. A weapon keeps its processes in a ProjectileFlights list and ticks them every frame.
//
// Processes are reused: Initialize starts a new flight on a finished one.
#include "engine/core/Event.h"
#include "engine/core/Vector3.h"
#include "engine/runtime/Object.h"
#include "game/gameplay/entities/IDamageable.h"

namespace Gameplay::Entities {

class Projectile;
class ProjectileProcess;
using OnProcessCompleted = engine::Event<ProjectileProcess&>;

class ProjectileProcess {
public:
    OnProcessCompleted Completed;

    virtual ~ProjectileProcess() = default;

    // Flight time = distance from the projectile to the target's Position / speed (world units
    // per second, must be positive and finite: an argument-out-of-range error otherwise). A target
    // already dead completes the flight at once.
    void Initialize(IDamageable& damageable, Projectile& projectile, int damage, float speed);

    // Base: completes once progress has reached 1.
    virtual void Tick();
    // Ends the flight without its outcome and deactivates the projectile; raises nothing.
    virtual void StopProcess();
    // Base: raises Completed. Subclasses add their outcome.
    virtual void Complete();

    bool IsRunning() const { return running_; }
    float Progress() const { return _progress; }
    float Duration() const { return _duration; }
    engine::Vector3 StartPosition() const { return _startPosition; }
    engine::Vector3 EndPosition() const { return _endPosition; }
    IDamageable* Damageable() const { return _damageable.Get(); }
    Entities::Projectile* Projectile() const;

protected:
    // Advances progress by the frame; false when the flight was already over (and now completed).
    bool Advance();
    // The target is alive (not dead and not destroyed).
    bool TargetAlive() const;

    DamageableRef _damageable;
    engine::Ref<Entities::Projectile> _projectile;
    int _damage = 0;
    float _duration = 0;
    float _progress = 0;
    engine::Vector3 _startPosition;
    engine::Vector3 _endPosition;
    // The target's position when last seen alive, for a target destroyed in flight.
    engine::Vector3 lastTargetPosition_;

private:
    bool running_ = false;
};

}  // namespace Gameplay::Entities

/*
 * Keeps the clock of one flight. Initialize fixes its end points and duration, Advance turns frame
 * time into a fraction of that duration, and Complete raises the event. The running_ flag lets a
 * flight end once only, whether by Complete or StopProcess.
 */
#include "game/gameplay/entities/projectiles/ProjectileProcess.h"

#include <cmath>
#include <string>

#include "engine/core/Errors.h"
#include "engine/runtime/Time.h"
#include "game/gameplay/entities/projectiles/Projectile.h"

namespace Gameplay::Entities {

Projectile* ProjectileProcess::Projectile() const {
    return _projectile.Get();
}

void ProjectileProcess::Initialize(IDamageable& damageable, Entities::Projectile& projectile, int damage,
                                   float speed) {
    // A zero speed would keep the projectile in the air for ever.
    if (!(speed > 0.0f) || !std::isfinite(speed))
        throw engine::ArgumentOutOfRangeError(
            "speed", "Projectile speed must be positive and finite, got " + std::to_string(speed));
    _damageable = MakeDamageableRef(damageable);
    _projectile = &projectile;
    _damage = damage;
    _startPosition = projectile.Position();
    _endPosition = damageable.Position();
    lastTargetPosition_ = _endPosition;
    _duration = engine::Vector3::Distance(_startPosition, _endPosition) / speed;
    _progress = 0;
    running_ = true;
    // Must stay last: Complete does nothing unless running_ is set, and listeners run inside this
    // call, so the fields have to be filled by now.
    if (damageable.IsDead()) Complete();
}

bool ProjectileProcess::TargetAlive() const {
    IDamageable* target = _damageable.Get();
    return target && !target->IsDead();
}

bool ProjectileProcess::Advance() {
    // Completion comes one call after progress reaches 1: with a duration of 0.5 and frames of
    // 0.25, two calls return true (0.5, 1.0) and the third completes.
    if (_progress >= 1.0f) {
        Complete();
        return false;
    }
    // A zero-length flight arrives at once (and 0 / 0 at a paused clock must not make NaN).
    _progress = _duration > 0.0f ? _progress + engine::Time::DeltaTime() / _duration : 1.0f;
    if (IDamageable* target = _damageable.Get()) lastTargetPosition_ = target->Position();
    return true;
}

void ProjectileProcess::Tick() {
    Advance();
}

void ProjectileProcess::StopProcess() {
    running_ = false;
    if (Entities::Projectile* p = _projectile.Get()) p->Deactivate();
}

void ProjectileProcess::Complete() {
    if (!running_) return;
    // Cleared before raising, so a listener can call Initialize on this process without its new
    // flight being marked as ended.
    running_ = false;
    if (Completed.HasListeners()) Completed.Raise(*this);
}

}  // namespace Gameplay::Entities

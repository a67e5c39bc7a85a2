/*
 * Moves and turns an arrow each tick, then deals its damage and frees it on completion.
 */
#include "game/gameplay/entities/projectiles/ArrowProcess.h"

#include <algorithm>

#include "engine/core/Quaternion.h"
#include "game/common/MyVibration.h"
#include "game/gameplay/entities/projectiles/Projectile.h"

namespace Gameplay::Entities {

void ArrowProcess::Tick() {
    if (!Advance()) return;
    Entities::Projectile* arrow = _projectile.Get();
    if (!arrow) return;
    const engine::Vector3 position = arrow->Position();
    const engine::Vector3 look = lastTargetPosition_ - position;
    // Below a distance of about 0.00001 there is no usable direction, so the arrow keeps its last
    // rotation.
    if (look.SqrMagnitude() > 1e-10f) arrow->SetRotation(engine::Quaternion::LookRotation(look));
    const float t = std::clamp(_progress, 0.0f, 1.0f);
    // With start height 0, end height 0 and t 0.5, the arrow is at height 0.5.
    arrow->SetPosition(_startPosition + (_endPosition + engine::Vector3::Up() - _startPosition) * t);
}

void ArrowProcess::Complete() {
    // Without a running flight, no damage is dealt.
    if (!IsRunning()) return;
    ProjectileProcess::Complete();
    if (TargetAlive()) {
        _damageable->TakeDamage(_damage);
        MyVibration::Haptic(MyHapticTypes::LightImpact);
    }
    if (Entities::Projectile* arrow = _projectile.Get()) arrow->Deactivate();
}

}  // namespace Gameplay::Entities

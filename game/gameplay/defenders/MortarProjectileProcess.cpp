/*
 * Moves a shell along its arc each tick and sets off the blast when the flight completes.
 */
#include "game/gameplay/defenders/MortarProjectileProcess.h"

#include <algorithm>

#include "game/common/MyVibration.h"
#include "game/gameplay/entities/projectiles/Projectile.h"

namespace Defenders {

using engine::Vector3;

void MortarProjectileProcess::Tick() {
    if (!Advance()) return;
    Gameplay::Entities::Projectile* shell = _projectile.Get();
    if (!shell) return;
    const float t = std::clamp(_progress, 0.0f, 1.0f);
    const Vector3 control = _endPosition + Vector3(0, 3, 0);
    // Blending two straight blends gives the curve. From (0,0,0) to (10,0,0) the control point is
    // (10,3,0); at t = 0.5 the inner points are (5,1.5,0) and (10,1.5,0), so the shell is at
    // (7.5,1.5,0).
    shell->SetPosition(
        Vector3::Lerp(Vector3::Lerp(_startPosition, control, t), Vector3::Lerp(control, _endPosition, t), t));
}

void MortarProjectileProcess::Complete() {
    // Completing a flight that is not running must not repeat the haptic or the blast.
    if (!IsRunning()) return;
    ProjectileProcess::Complete();
    MyVibration::Haptic(MyHapticTypes::MediumImpact);
    if (Gameplay::Entities::Projectile* shell = _projectile.Get()) {
        shell->Destroy();
        shell->Deactivate();
    }
}

}  // namespace Defenders

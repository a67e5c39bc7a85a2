#pragma once
// A shell's flight: a quadratic Bezier from the muzzle over a control point 3 units above the
// landing spot down onto the target's position at launch (it does not follow the target). On
// landing: a medium haptic and the blast.
#include "game/gameplay/entities/projectiles/ProjectileProcess.h"

namespace Defenders {

class MortarProjectileProcess : public Gameplay::Entities::ProjectileProcess {
public:
    void Tick() override;
    void Complete() override;
};

}  // namespace Defenders

#pragma once
// An arrow's flight: a straight line at constant speed to 1 unit above where the target stood at
// launch, pointing at the target's current position. The damage is dealt on arrival only (one
// frame after the arrow reaches the end), and only to a target still alive then.
#include "game/gameplay/entities/projectiles/ProjectileProcess.h"

namespace Gameplay::Entities {

class ArrowProcess : public ProjectileProcess {
public:
    void Tick() override;
    void Complete() override;
};

}  // namespace Gameplay::Entities

#pragma once
// The layers the placement ray may hit (the level scope binds one as a value).
#include "engine/physics/PhysicsTypes.h"

namespace Gameplay::Abilities {

struct UnitPlacementLayerMask {
    engine::LayerMask value = 0;
};

}  // namespace Gameplay::Abilities

#pragma once
// Marks where a wave enters the field: its node's position and rotation are used.
#include "engine/runtime/Component.h"

namespace Gameplay {

class EnemySpawnPoint : public engine::Component {};

}  // namespace Gameplay

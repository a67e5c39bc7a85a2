#pragma once
// One kind of enemy in a wave and how many of it (editor data).
#include "game/gameplay/entities/AgentType.h"

namespace Gameplay {

struct UnitPicking {
    Entities::AgentType agentType = Entities::AgentType::MeleeA;
    int _count = 0;

    Entities::AgentType AgentType() const { return agentType; }
    int Count() const { return _count; }
};

}  // namespace Gameplay

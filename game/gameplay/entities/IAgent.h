/*
 * Lets callers ask for an agent's type and side, and delete it, without knowing its concrete
 * class.
 */
#pragma once
#include "game/gameplay/entities/AgentSideType.h"
#include "game/gameplay/entities/AgentType.h"

namespace Gameplay::Entities {

class IAgent {
public:
    virtual ~IAgent() = default;
    virtual Entities::AgentType AgentType() const = 0;
    virtual Entities::AgentSideType AgentSideType() const = 0;
};

}  // namespace Gameplay::Entities

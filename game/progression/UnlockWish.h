#pragma once
// The question "is this one type unlocked yet?" put to an Unlocker. The Set...Type calls fill both
// the kind and the type, which is how every caller builds a wish.
#include "game/gameplay/defenders/DefenderType.h"
#include "game/gameplay/entities/AgentType.h"
#include "game/gameplay/obstacles/ObstacleType.h"
#include "game/progression/UnlockType.h"

class UnlockWish {
public:
    ::UnlockType UnlockType() const { return _unlockType; }
    void SetUnlockType(::UnlockType type) { _unlockType = type; }
    Gameplay::Entities::AgentType AgentType() const { return _agentType; }
    Gameplay::Entities::ObstacleType ObstacleType() const { return _obstacleType; }
    Defenders::DefenderType DefenderType() const { return _defenderType; }

    void SetAgentType(Gameplay::Entities::AgentType type) {
        _unlockType = ::UnlockType::Agent;
        _agentType = type;
    }
    void SetObstacleType(Gameplay::Entities::ObstacleType type) {
        _unlockType = ::UnlockType::Obstacle;
        _obstacleType = type;
    }
    void SetDefenderType(Defenders::DefenderType type) {
        _unlockType = ::UnlockType::Defender;
        _defenderType = type;
    }

private:
    ::UnlockType _unlockType = ::UnlockType::None;
    Gameplay::Entities::AgentType _agentType = Gameplay::Entities::AgentType::MeleeA;
    Gameplay::Entities::ObstacleType _obstacleType = Gameplay::Entities::ObstacleType::Fence;
    Defenders::DefenderType _defenderType = Defenders::DefenderType::Mortar;
};

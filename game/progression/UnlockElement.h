/*
 * Carries a level, a kind tag and three type fields side by side, set together at construction and
 * read through const accessors. The two fields that do not match the kind still hold ordinary
 * values, so code comparing a type has to check the kind as well.
 */
#pragma once
// One entry of an unlock schedule: at player level Level, the type named by UnlockType becomes
// available. Only the type field matching UnlockType is meaningful.
#include "game/gameplay/defenders/DefenderType.h"
#include "game/gameplay/entities/AgentType.h"
#include "game/gameplay/obstacles/ObstacleType.h"
#include "game/progression/UnlockType.h"

class UnlockElement {
public:
    UnlockElement() = default;
    // The leading :: reaches the enum, because inside the class the plain name UnlockType means
    // the accessor.
    UnlockElement(int level, ::UnlockType unlockType, Gameplay::Entities::AgentType agentType,
                  Gameplay::Entities::ObstacleType obstacleType, Defenders::DefenderType defenderType)
        : _level(level),
          _unlockType(unlockType),
          _agentType(agentType),
          _obstacleType(obstacleType),
          _defenderType(defenderType) {}

    int Level() const { return _level; }
    ::UnlockType UnlockType() const { return _unlockType; }
    Gameplay::Entities::AgentType AgentType() const { return _agentType; }
    Gameplay::Entities::ObstacleType ObstacleType() const { return _obstacleType; }
    Defenders::DefenderType DefenderType() const { return _defenderType; }

    bool IsAgentSelected() const { return _unlockType == ::UnlockType::Agent; }
    bool IsObstacleSelected() const { return _unlockType == ::UnlockType::Obstacle; }
    bool IsDefenderSelected() const { return _unlockType == ::UnlockType::Defender; }

private:
    int _level = 0;
    ::UnlockType _unlockType = ::UnlockType::None;
    // The defaults are real enumerators, not a "nothing" marker: a default entry answers MeleeA
    // here although its kind is None.
    Gameplay::Entities::AgentType _agentType = Gameplay::Entities::AgentType::MeleeA;
    Gameplay::Entities::ObstacleType _obstacleType = Gameplay::Entities::ObstacleType::Fence;
    Defenders::DefenderType _defenderType = Defenders::DefenderType::Mortar;
};

#pragma once
// Speed, damage and health by fighter kind. One table serves friendly units and enemies of a kind;
// the numbers are flat (no level or upgrade scaling).
#include <map>

#include "game/gameplay/entities/AgentType.h"
#include "game/progression/BalanceTable.h"

class AgentSettingData {
public:
    using AgentType = Gameplay::Entities::AgentType;

    AgentSettingData() = default;
    AgentSettingData(std::map<AgentType, float> speed, std::map<AgentType, int> damage,
                     std::map<AgentType, int> health)
        : _speed(std::move(speed)), _damage(std::move(damage)), _health(std::move(health)) {}

    // Navigation speed in world units per second.
    float GetSpeed(AgentType type) const { return LookUpBalance(_speed, type, "agentSettingData/speed"); }
    // Hit points per blow (archers' arrows deal their bow's damage instead).
    int GetDamage(AgentType type) const { return LookUpBalance(_damage, type, "agentSettingData/damage"); }
    int GetHealth(AgentType type) const { return LookUpBalance(_health, type, "agentSettingData/health"); }

private:
    std::map<AgentType, float> _speed;
    std::map<AgentType, int> _damage;
    std::map<AgentType, int> _health;
};

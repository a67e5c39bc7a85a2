#pragma once
// Energy gained for killing one enemy, by enemy kind. Part of the balance configuration.
#include <map>

#include "game/gameplay/entities/AgentType.h"
#include "game/progression/BalanceTable.h"

class EnergyEarningsConfig {
public:
    using AgentType = Gameplay::Entities::AgentType;

    EnergyEarningsConfig() = default;
    explicit EnergyEarningsConfig(std::map<AgentType, int> earnings) : _earnings(std::move(earnings)) {}

    // Throws KeyNotFoundError for a kind the table does not name.
    int GetEarning(AgentType type) const {
        return LookUpBalance(_earnings, type, "energyEarningsConfig/earnings");
    }
    const std::map<AgentType, int>& Earnings() const { return _earnings; }

private:
    std::map<AgentType, int> _earnings;
};

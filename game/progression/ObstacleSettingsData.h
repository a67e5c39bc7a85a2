/*
 * Keeps a table filled at construction and read through LookUpBalance.
 */
#pragma once
// Hit points by obstacle kind.
#include <map>

#include "game/gameplay/obstacles/ObstacleType.h"
#include "game/progression/BalanceTable.h"

class ObstacleSettingsData {
public:
    using ObstacleType = Gameplay::Entities::ObstacleType;

    ObstacleSettingsData() = default;
    explicit ObstacleSettingsData(std::map<ObstacleType, int> health) : _health(std::move(health)) {}

    // Throws KeyNotFoundError for a kind the table does not name, so a default-constructed object
    // has no answers.
    int GetHealth(ObstacleType type) const {
        return LookUpBalance(_health, type, "obstacleSettingsData/health");
    }

private:
    std::map<ObstacleType, int> _health;
};

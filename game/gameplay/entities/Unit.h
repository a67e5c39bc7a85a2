#pragma once
// A friendly fighter drawn by the player. Every unit is listed in Unit::List from its creation
// until its object is destroyed (a dead unit is only deactivated, so it stays listed).
#include <vector>

#include "game/gameplay/entities/Agent.h"
#include "game/gameplay/entities/UnitDetector.h"

namespace Gameplay::Entities {

class Unit : public Agent {
public:
    static std::vector<Unit*> List;

    // Called by the unit factory right after the object is built: brain from the table, then
    // speed, damage and health from the balance, in that order.
    void Initialize(Entities::AgentType agentType, const GameBalanceConfig& gameBalance);

    UnitDetector* Detector() const { return _detector.Get(); }

    void Awake() override;
    void OnDestroy() override;

    engine::Ref<UnitDetector> _detector;

private:
    engine::Tween appearTween_;
};

}  // namespace Gameplay::Entities

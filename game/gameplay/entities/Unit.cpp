/*
 * Adds a unit's own steps to the Agent base: an appearance tween and a place in the shared list at
 * Awake, then a brain and balance numbers at Initialize. List holds raw pointers, so the removal
 * in OnDestroy is what keeps dangling entries out of it.
 */
#include "game/gameplay/entities/Unit.h"

#include <algorithm>

#include "engine/runtime/Node.h"
#include "engine/tween/TweenManager.h"
#include "game/gameplay/entities/AppearanceTween.h"
#include "game/gameplay/entities/Health.h"
#include "game/gameplay/entities/Movement.h"
#include "game/gameplay/entities/attackers/Attacker.h"
#include "game/gameplay/entities/brains/AgentBrainTable.h"
#include "game/progression/GameBalanceConfig.h"

namespace Gameplay::Entities {

std::vector<Unit*> Unit::List;

void Unit::Awake() {
    Agent::Awake();
    if (engine::Node* model = _modelContainer.Get()) appearTween_ = PlayAppearance(*model);
    List.push_back(this);
}

void Unit::OnDestroy() {
    // Killed first, so the tween is not left running on a model that is being torn down.
    appearTween_.Kill();
    Agent::OnDestroy();
    std::erase(List, this);
}

void Unit::Initialize(Entities::AgentType agentType, const GameBalanceConfig& gameBalance) {
    // Comes first because the movement, attacker and health parts are dereferenced below without a
    // null check.
    RequireParts("Unit");
    SetUpBrain(agentType, AgentBrainTable::ForUnit(agentType), _detector.Get(), nullptr, "Unit");
    const auto& settings = gameBalance.AgentSettingData();
    Movement()->SetMovementSpeed(settings.GetSpeed(agentType));
    Attacker()->SetAttackDamage(settings.GetDamage(agentType));
    Health()->SetMaxAmount(settings.GetHealth(agentType));
}

}  // namespace Gameplay::Entities

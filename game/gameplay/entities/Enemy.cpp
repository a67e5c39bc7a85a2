#include "game/gameplay/entities/Enemy.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/runtime/Node.h"
#include "game/gameplay/entities/AppearanceTween.h"
#include "game/gameplay/entities/Health.h"
#include "game/gameplay/entities/Movement.h"
#include "game/gameplay/entities/attackers/Attacker.h"
#include "game/gameplay/entities/brains/AgentBrainTable.h"
#include "game/gameplay/obstacles/Shelter.h"
#include "game/progression/GameBalanceConfig.h"

namespace Gameplay::Entities {

std::vector<Enemy*> Enemy::List;

void Enemy::Construct(Entities::Shelter& shelter) {
    _shelter = &shelter;
}

Shelter* Enemy::Shelter() const {
    return _shelter.Get();
}

void Enemy::Awake() {
    Agent::Awake();
    // Enemies pop in as a whole: the node itself is scaled, not the model.
    appearTween_ = PlayAppearance(CachedTransform());
    List.push_back(this);
}

void Enemy::OnDestroy() {
    appearTween_.Kill();
    Agent::OnDestroy();
    std::erase(List, this);
}

void Enemy::Initialize(Entities::AgentType agentType, const GameBalanceConfig& gameBalance) {
    const BrainSpec spec = AgentBrainTable::ForEnemy(agentType);
    RequireParts("Enemy");
    if (!_shelter)
        throw engine::InvalidOperationError(
            "Enemy \"" + GetNode().Name() +
            "\" has no Shelter to march on: build it through the level's container");
    // The brain starts first, so its first walk order goes out before the speed is set.
    SetUpBrain(agentType, spec, _detector.Get(), _shelter.Get(), "Enemy");
    const auto& settings = gameBalance.AgentSettingData();
    Health()->SetMaxAmount(settings.GetHealth(agentType));
    Movement()->SetMovementSpeed(settings.GetSpeed(agentType));
    Attacker()->SetAttackDamage(settings.GetDamage(agentType));
}

}  // namespace Gameplay::Entities

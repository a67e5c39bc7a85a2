#pragma once
// A hostile fighter spawned by the waves. Every enemy is listed in Enemy::List from its creation
// until its object is destroyed (a dead enemy is only deactivated, so it stays listed).
#include <vector>

#include "game/gameplay/entities/Agent.h"
#include "game/gameplay/entities/EnemyDetector.h"

namespace Gameplay::Entities {

class Enemy : public Agent {
public:
    static std::vector<Enemy*> List;

    // Called by the container when the enemy is built: the level's Shelter it marches on.
    void Construct(Shelter& shelter);

    // Called by the enemy factory right after the object is built: brain from the table (Spear and
    // BerserkA are rejected), then health, speed and damage from the balance, in that order.
    void Initialize(Entities::AgentType agentType, const GameBalanceConfig& gameBalance);

    EnemyDetector* Detector() const { return _detector.Get(); }
    Entities::Shelter* Shelter() const;

    void Awake() override;
    void OnDestroy() override;

    engine::Ref<EnemyDetector> _detector;

private:
    engine::Ref<Entities::Shelter> _shelter;
    engine::Tween appearTween_;
};

}  // namespace Gameplay::Entities

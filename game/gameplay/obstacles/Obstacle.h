#pragma once
// A fence or stakes drawn by the player. Enemies see it as a target like any other; at 0 health
// it raises Died, shrinks away in 0.25 s and is deactivated (it stays in the scene until the level
// goes). Pops in when created and shakes on every hit that leaves it standing.
#include "engine/runtime/Component.h"
#include "engine/tween/Tween.h"
#include "game/gameplay/entities/IDamageable.h"
#include "game/gameplay/entities/ISpawnable.h"
#include "game/gameplay/obstacles/ObstacleType.h"

class GameBalanceConfig;

namespace Gameplay::Entities {

class Health;

class Obstacle : public engine::Component, public IDamageable, public NodeSpawnable {
public:
    // Called by the obstacle factory: the health ceiling for `type` from the balance (no event).
    void Initialize(ObstacleType type, const GameBalanceConfig& gameBalance);

    OnDied& Died() override { return died_; }
    bool IsDead() const override;
    void TakeDamage(int amount) override;
    engine::Vector3 Position() const override;
    const engine::Component& DamageableOwner() const override { return *this; }

    Entities::Health* Health() const { return _health.Get(); }
    ObstacleType Type() const { return type_; }
    engine::Node& CachedTransform();

    void Awake() override;
    void OnDestroy() override;

    // Editor-set.
    engine::Ref<Entities::Health> _health;
    engine::Ref<engine::Node> _modelContainer;

private:
    engine::Node& SpawnNode() override { return CachedTransform(); }
    void HealthOnAmountChanged(Entities::Health& component, int amount, int delta);
    void StopListening();

    OnDied died_;
    ObstacleType type_ = ObstacleType::Fence;
    engine::Node* _transform = nullptr;
    engine::Sequence _appearanceSequence;
    engine::Tween _shakeTween;
    engine::Tween _destroyingTween;
    bool listening_ = false;
};

}  // namespace Gameplay::Entities

#pragma once
// A stationary friendly weapon placed with a card (the mortar). Health, life and death here; the
// decisions come from a brain made by Initialize, the shots from its MortarAttacker.
//
// Life: built by the factory (health filled by injection) -> Initialize (brain, attacker values,
// health) -> active (brain ticked) -> dead (Died raised, brain stopped, the model shrinks to
// nothing over a second) -> deactivated. The level's end does not stop defenders.
#include <memory>

#include "engine/runtime/Component.h"
#include "engine/tween/Tween.h"
#include "game/gameplay/defenders/DefenderBrain.h"
#include "game/gameplay/defenders/DefenderType.h"
#include "game/gameplay/entities/IDamageable.h"

class GameBalanceConfig;

namespace Gameplay::Entities {
class Health;
class UnitDetector;
}  // namespace Gameplay::Entities

namespace Defenders {

class MortarAttacker;
class MortarRotator;

class Defender : public engine::Component, public Gameplay::Entities::IDamageable {
public:
    Defender();
    ~Defender() override;

    // Called by the defender factory. A type other than Mortar is an argument-out-of-range error
    // for "type"; the defender then has no brain and does not fire.
    void Initialize(Defenders::DefenderType type, const GameBalanceConfig& gameBalance);

    // IDamageable
    Gameplay::Entities::OnDied& Died() override { return died_; }
    bool IsDead() const override;
    void TakeDamage(int amount) override;
    engine::Vector3 Position() const override;
    const engine::Component& DamageableOwner() const override { return *this; }

    Gameplay::Entities::Health* Health() const;
    MortarAttacker* Attacker() const;
    // The turret on the defender's own node, if the template has one.
    MortarRotator* Rotator();
    Gameplay::Entities::UnitDetector* Detector() const;
    engine::Node& CachedTransform();
    DefenderBrain* Brain() const { return _brain.get(); }
    Defenders::DefenderType DefenderType() const { return _defenderType; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Editor-set.
    engine::Ref<engine::Node> _modelContainer;
    engine::Ref<Gameplay::Entities::Health> _health;
    engine::Ref<MortarAttacker> _attacker;
    engine::Ref<Gameplay::Entities::UnitDetector> _unitDetector;

private:
    void HealthOnAmountChanged(Gameplay::Entities::Health& component, int amount, int delta);
    void Die();

    Gameplay::Entities::OnDied died_;
    std::unique_ptr<DefenderBrain> _brain;
    engine::Node* _transform = nullptr;
    engine::Tween _destroyingTween;
    Defenders::DefenderType _defenderType = Defenders::DefenderType::Mortar;
    engine::Ref<Gameplay::Entities::Health> subscribed_;
    engine::Ref<MortarRotator> rotator_;
    bool dead_ = false;
};

}  // namespace Defenders

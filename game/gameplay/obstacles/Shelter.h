#pragma once
// The player's base. Enemies march on its EnemyDestination and attack it once their detectors
// catch it. Its end is announced by Destroyed alone (once, at 0 health): IsDead stays false and
// Died is never raised. Every hit vibrates the phone, even after its destruction.
#include "engine/core/Event.h"
#include "engine/runtime/Component.h"
#include "game/gameplay/entities/IDamageable.h"

namespace Gameplay::Entities {

class Health;
class EnemyDestination;

class Shelter : public engine::Component, public IDamageable {
public:
    engine::Event<> Destroyed;

    // Health and ceiling = healthAmount (the Shelter stat at the saved level), raising nothing.
    void Initialize(int healthAmount);

    OnDied& Died() override { return died_; }
    bool IsDead() const override { return false; }
    void TakeDamage(int amount) override;
    engine::Vector3 Position() const override;
    const engine::Component& DamageableOwner() const override { return *this; }

    Entities::Health* Health() const { return _health.Get(); }
    Entities::EnemyDestination* EnemyDestination() const { return _enemyDestination.Get(); }

    void Awake() override;
    void OnDestroy() override;

    // Editor-set.
    engine::Ref<Entities::Health> _health;
    engine::Ref<Entities::EnemyDestination> _enemyDestination;

private:
    void HealthOnAmountChanged(Entities::Health& component, int amount, int delta);
    void StopListening();

    OnDied died_;
    bool listening_ = false;
};

}  // namespace Gameplay::Entities

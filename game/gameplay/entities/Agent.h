#pragma once
// A fighter on the battlefield, friendly (Unit) or hostile (Enemy), assembled from small
// components that the template wires up: Health, Movement, an Attacker, a DeathHandler. Its
// decisions come from a brain made by Initialize and ticked every frame.
//
// Life: created (appearance tween, registry entry) -> Initialize (brain, stats) -> alive ->
// Die (brain deinitialised, attack stopped, Died raised, death clip) -> the clip ends: the body
// sinks 1.5 units over a second and the object is deactivated -> destroyed with the level.
#include <memory>

#include "engine/runtime/Component.h"
#include "engine/tween/Tween.h"
#include "game/gameplay/entities/IAgent.h"
#include "game/gameplay/entities/IDamageable.h"
#include "game/gameplay/entities/ISpawnable.h"
#include "game/gameplay/entities/brains/AgentBrain.h"

class GameBalanceConfig;

namespace Gameplay::Entities {

class Health;
class Movement;
class Attacker;
class DeathHandler;
struct BrainSpec;
class DamageableDetector;
class Shelter;

class Agent : public engine::Component, public IDamageable, public IAgent, public NodeSpawnable {
public:
    Agent();
    ~Agent() override;

    // IDamageable
    OnDied& Died() override { return died_; }
    bool IsDead() const override;
    void TakeDamage(int amount) override;
    engine::Vector3 Position() const override;
    const engine::Component& DamageableOwner() const override { return *this; }

    // IAgent. The side is never assigned: it keeps Friendly on every agent.
    Entities::AgentType AgentType() const override { return _agentType; }
    Entities::AgentSideType AgentSideType() const override { return _agentSideType; }

    // Deinitialises the brain and stops the attacker; the agent stays on the field. A stopped
    // agent's brain is no longer ticked, so nothing it does outlives the level's end.
    void Stop();
    void DisableCollision();

    Entities::Health* Health() const;
    Entities::Movement* Movement() const;
    Entities::Attacker* Attacker() const;
    Entities::DeathHandler* DeathHandler() const;
    engine::Node& CachedTransform();
    AgentBrain* Brain() const { return _brain.get(); }
    bool IsStopped() const { return stopped_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Editor-set.
    engine::Ref<engine::Node> _modelContainer;
    engine::Ref<Entities::Health> _health;
    engine::Ref<Entities::Movement> _movement;
    engine::Ref<Entities::Attacker> _attacker;
    engine::Ref<Entities::DeathHandler> _deathHandler;

protected:
    engine::Node& SpawnNode() override { return CachedTransform(); }
    // Shared by Unit and Enemy: store the type, make and start the brain.
    void SetUpBrain(Entities::AgentType type, const BrainSpec& spec, DamageableDetector* detector,
                    Shelter* shelter, const char* kind);
    // Throws when the template left out a part the stats go to.
    void RequireParts(const char* kind) const;

    Entities::AgentType _agentType = Entities::AgentType::MeleeA;
    Entities::AgentSideType _agentSideType = Entities::AgentSideType::Friendly;

private:
    void HealthOnAmountChanged(Entities::Health& component, int amount, int delta);
    void OnDiedCompletely();
    void Die();
    void Unsubscribe();

    OnDied died_;
    std::unique_ptr<AgentBrain> _brain;
    engine::Node* _transform = nullptr;
    engine::Tween _destroyingTween;
    bool subscribed_ = false;
    bool stopped_ = false;
};

}  // namespace Gameplay::Entities

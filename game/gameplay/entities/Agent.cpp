/*
 * Drives a fighter's brain and carries its death through in two stages. A health change to zero or
 * below runs Die, which halts the brain and attack, tells the death handler and raises Died. The
 * handler's DiedCompletely event later starts the sinking of the body and the deactivation. Both
 * events are subscribed in Awake, and stopped_ is what Update checks before ticking, so SetUpBrain
 * clears it when a new brain takes over.
 */
#include "game/gameplay/entities/Agent.h"

#include "engine/core/Errors.h"
#include "engine/runtime/Node.h"
#include "engine/tween/TweenManager.h"
#include "game/gameplay/entities/DeathHandler.h"
#include "game/gameplay/entities/Health.h"
#include "game/gameplay/entities/Movement.h"
#include "game/gameplay/entities/attackers/Attacker.h"
#include "game/gameplay/entities/brains/AgentBrainTable.h"

namespace Gameplay::Entities {

namespace {
// Every detector an agent stands in listens for its death; in a crowded front that is a few dozen.
// Room for them up front keeps a fight from allocating whenever a crowd first grows that large.
constexpr std::size_t kDeathListeners = 32;
}  // namespace

Agent::Agent() {
    died_.Reserve(kDeathListeners);
}

Agent::~Agent() = default;

Health* Agent::Health() const {
    return _health.Get();
}
Movement* Agent::Movement() const {
    return _movement.Get();
}
Attacker* Agent::Attacker() const {
    return _attacker.Get();
}
DeathHandler* Agent::DeathHandler() const {
    return _deathHandler.Get();
}

engine::Node& Agent::CachedTransform() {
    if (!_transform) _transform = &GetNode();
    return *_transform;
}

// Death is read from the handler and not from the health amount; an agent without a handler never
// reports itself dead.
bool Agent::IsDead() const {
    Entities::DeathHandler* handler = _deathHandler.Get();
    return handler && handler->IsDead();
}

void Agent::TakeDamage(int amount) {
    if (Entities::Health* health = _health.Get()) health->Subtract(amount);
}

engine::Vector3 Agent::Position() const {
    return GetNode().Position();
}

// The flag is set first, so Update no longer ticks the brain even though the object is kept. The
// agent can act again only after SetUpBrain gives it a new brain.
void Agent::Stop() {
    stopped_ = true;
    if (_brain) _brain->Deinit();
    if (Entities::Attacker* attacker = _attacker.Get()) attacker->StopAttack();
}

void Agent::DisableCollision() {
    if (Entities::Movement* movement = _movement.Get()) movement->DisableCollision();
}

void Agent::Awake() {
    CachedTransform();
    if (Entities::DeathHandler* handler = _deathHandler.Get())
        handler->DiedCompletely.Subscribe(this, &Agent::OnDiedCompletely);
    if (Entities::Health* health = _health.Get())
        health->AmountChanged.Subscribe(this, &Agent::HealthOnAmountChanged);
    subscribed_ = true;
}

void Agent::Update() {
    if (_brain && !stopped_) _brain->Tick();
}

void Agent::OnDestroy() {
    _destroyingTween.Kill();
    Unsubscribe();
    if (_brain) _brain->Deinit();
}

// The flag makes this harmless when Awake never ran or when it is called a second time.
void Agent::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (Entities::DeathHandler* handler = _deathHandler.Get())
        handler->DiedCompletely.Unsubscribe(this, &Agent::OnDiedCompletely);
    if (Entities::Health* health = _health.Get())
        health->AmountChanged.Unsubscribe(this, &Agent::HealthOnAmountChanged);
}

void Agent::HealthOnAmountChanged(Entities::Health&, int amount, int) {
    if (amount <= 0) Die();
}

// The handler is told before Died is raised, so a listener that asks IsDead sees the handler's
// state after its own Die. The brain and attack are already stopped by then.
void Agent::Die() {
    Stop();
    if (Entities::DeathHandler* handler = _deathHandler.Get()) handler->Die();
    if (died_.HasListeners()) died_.Raise(*this);
}

void Agent::OnDiedCompletely() {
    engine::Node* model = _modelContainer.Get();
    // Without a model there is nothing to sink, so the node goes inactive immediately.
    if (!model) {
        CachedTransform().SetActive(false);
        return;
    }
    // The body sinks into the ground; the object stays, inactive, until the level goes.
    engine::Ref<engine::Node> self(&CachedTransform());
    // The target height is the model's local Y of -1.5, reached in one second. The tween is kept
    // so that OnDestroy can kill it, and the callback checks its Ref in case the node has gone.
    _destroyingTween = engine::Tweens().LocalMoveY(*model, -1.5f, 1.0f).OnComplete([self] {
        if (engine::Node* node = self.Get()) node->SetActive(false);
    });
}

// Names the first unset part only. The death handler and model are not demanded here, as the code
// above copes without them.
void Agent::RequireParts(const char* kind) const {
    const char* missing = !_health     ? "_health"
                          : !_movement ? "_movement"
                          : !_attacker ? "_attacker"
                                       : nullptr;
    if (missing)
        throw engine::InvalidOperationError(std::string(kind) + " \"" + GetNode().Name() + "\" has no " +
                                            missing + " set on its template");
}

// The detector is checked before anything is changed, so that failure leaves the current brain
// running. The shelter is passed on as it is and may be null.
void Agent::SetUpBrain(Entities::AgentType type, const BrainSpec& spec, DamageableDetector* detector,
                       Shelter* shelter, const char* kind) {
    if (!detector)
        throw engine::InvalidOperationError(std::string(kind) + " \"" + GetNode().Name() +
                                            "\" has no _detector set on its template");
    _agentType = type;
    // The old brain is shut down while it still exists; the assignment below destroys it.
    if (_brain) _brain->Deinit();
    _brain = AgentBrainTable::Create(spec, BrainContext{*this, *detector, shelter, spec.attackRange});
    // Cleared before Init, so an agent stopped earlier is ticked again, and a Stop made during
    // Init stays in force.
    stopped_ = false;
    _brain->Init();
}

}  // namespace Gameplay::Entities

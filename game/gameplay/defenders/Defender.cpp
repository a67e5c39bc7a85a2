/*
 * Runs a placed defender by passing work between its parts. Initialize builds the brain and hands
 * the balance numbers to attacker, turret and health, and Update then ticks that brain. Damage
 * travels through an event: TakeDamage only subtracts from the health, and the health's change
 * callback starts Die once the amount is zero or less. That path needs Awake to have subscribed
 * first. The dead_ flag ties both halves together, ending the ticks and keeping death from running
 * twice.
 */
#include "game/gameplay/defenders/Defender.h"

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "engine/runtime/Node.h"
#include "engine/tween/TweenManager.h"
#include "game/gameplay/defenders/MortarAttacker.h"
#include "game/gameplay/defenders/MortarRotator.h"
#include "game/gameplay/entities/Health.h"
#include "game/gameplay/entities/UnitDetector.h"
#include "game/progression/GameBalanceConfig.h"

namespace Defenders {

using Gameplay::Entities::Health;
using Gameplay::Entities::UnitDetector;

Defender::Defender() = default;
Defender::~Defender() = default;

Health* Defender::Health() const {
    return _health.Get();
}
MortarAttacker* Defender::Attacker() const {
    return _attacker.Get();
}
// Looked up on first use and then kept. While the node has no turret the lookup is repeated on
// each call and null is returned, so callers must check.
MortarRotator* Defender::Rotator() {
    if (!rotator_) rotator_ = GetNode().GetComponent<MortarRotator>();
    return rotator_.Get();
}
UnitDetector* Defender::Detector() const {
    return _unitDetector.Get();
}

engine::Node& Defender::CachedTransform() {
    if (!_transform) _transform = &GetNode();
    return *_transform;
}

// A defender without a health component counts as alive, since there is no amount to reach zero.
bool Defender::IsDead() const {
    const Gameplay::Entities::Health* health = _health.Get();
    return health && health->Amount() == 0;
}

void Defender::TakeDamage(int amount) {
    if (Gameplay::Entities::Health* health = _health.Get()) health->Subtract(amount);
}

engine::Vector3 Defender::Position() const {
    return GetNode().Position();
}

// Both checks throw before a brain is made or any balance value is handed out, so a failed call
// leaves the previous brain and stats in place.
void Defender::Initialize(Defenders::DefenderType type, const GameBalanceConfig& gameBalance) {
    _defenderType = type;
    if (type != DefenderType::Mortar)
        throw engine::ArgumentOutOfRangeError(
            "type", fmt::format("Specified argument was out of the range of valid values. (Parameter "
                                "'type')\nActual value was {}.",
                                static_cast<int>(type)));
    // Picks the first unset reference in this order, so a template lacking several parts reports
    // them one at a time.
    const char* missing = !_health         ? "_health"
                          : !_attacker     ? "_attacker"
                          : !_unitDetector ? "_unitDetector"
                                           : nullptr;
    if (missing)
        throw engine::InvalidOperationError(
            fmt::format("Defender \"{}\" has no {} set on its template", GetNode().Name(), missing));

    const DefenderSettingsData& settings = gameBalance.DefenderSettingsData();
    // A repeated Initialize must shut the old brain down before the assignment below destroys it.
    if (_brain) _brain->Deinit();
    _brain = DefenderBrainTable::Create(
        type, DefenderBrainContext{*this, *_unitDetector, settings.GetRotateSpeed(DefenderType::Mortar),
                                   settings.GetAttackInterval(type), settings.GetAttackRange(type),
                                   settings.GetAttackSpeed(type)});
    _brain->Init();

    _attacker->SetRotateSpeed(settings.GetRotateSpeed(type));
    // The balance's rotate speed is the turret's: one number for the designer to tune.
    if (MortarRotator* rotator = Rotator()) rotator->SetRotateSpeed(settings.GetRotateSpeed(type));
    _attacker->SetAttackDamage(settings.GetDamage(type));
    _attacker->SetAttackSpeed(settings.GetAttackSpeed(type));
    _health->SetMaxAmount(settings.GetHealth(type));
}

void Defender::Awake() {
    CachedTransform();
    if (Gameplay::Entities::Health* health = _health.Get()) {
        health->AmountChanged.Subscribe(this, &Defender::HealthOnAmountChanged);
        // Remembers which health was subscribed to, so OnDestroy unsubscribes from that one even
        // if _health has been pointed elsewhere since.
        subscribed_ = health;
    }
}

void Defender::Update() {
    // A dead defender's brain is deinitialised and stays silent: no shells while it shrinks.
    if (_brain && !dead_) _brain->Tick();
}

void Defender::OnDestroy() {
    _destroyingTween.Kill();
    if (Gameplay::Entities::Health* health = subscribed_.Get())
        health->AmountChanged.Unsubscribe(this, &Defender::HealthOnAmountChanged);
    subscribed_.Reset();
    if (_brain) _brain->Deinit();
}

// Further changes at zero or below are ignored after the first, so Died is raised once.
void Defender::HealthOnAmountChanged(Gameplay::Entities::Health&, int amount, int) {
    if (amount <= 0 && !dead_) Die();
}

void Defender::Die() {
    // Set before the event goes out: a listener that causes another health change from inside Died
    // then cannot start a second death.
    dead_ = true;
    if (died_.HasListeners()) died_.Raise(*this);
    if (_brain) _brain->Deinit();
    // The callback holds a Ref and not a plain pointer, because it may run up to a second later
    // and has to check that the node still exists.
    engine::Ref<engine::Node> self(&CachedTransform());
    auto deactivate = [self] {
        if (engine::Node* node = self.Get()) node->SetActive(false);
    };
    engine::Node* model = _modelContainer.Get();
    // With no model to shrink, the node is switched off at once and no tween is started.
    if (!model) {
        deactivate();
        return;
    }
    _destroyingTween = engine::Tweens().Scale(*model, 0.0f, 1.0f).OnComplete(deactivate);
}

}  // namespace Defenders

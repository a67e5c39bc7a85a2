#include "game/gameplay/entities/brains/MortarBrain.h"

#include "engine/runtime/Node.h"
#include "engine/runtime/Time.h"
#include "game/gameplay/defenders/Defender.h"
#include "game/gameplay/defenders/MortarAttacker.h"
#include "game/gameplay/defenders/MortarRotator.h"
#include "game/gameplay/entities/UnitDetector.h"
#include "game/gameplay/entities/brains/NearestTarget.h"

namespace Defenders {

namespace {
// cos(25.84 degrees), as a dot product with the unit vector from target to mortar.
constexpr float kFacingDot = -0.9f;
constexpr float kSamePointDistance = 0.00001f;

float GameClock() {
    return static_cast<float>(engine::Time::TimeSinceStart());
}
}  // namespace

MortarBrain::MortarBrain(Defender& owner, Gameplay::Entities::DamageableDetector& detector, float rotateSpeed,
                         float attackInterval, float attackRange, float attackSpeed)
    : _owner(owner),
      _detector(&detector),
      _rotateSpeed(rotateSpeed),
      _attackInterval(attackInterval),
      _attackRange(attackRange),
      _attackSpeed(attackSpeed) {}

void MortarBrain::Deinit() {
    deinitialised_ = true;
    if (MortarAttacker* attacker = _owner.Attacker()) attacker->StopAttack();
}

bool MortarBrain::CheckAbilityAttack() const {
    return GameClock() - _lastAttackTime >= _attackInterval;
}

void MortarBrain::Tick() {
    if (deinitialised_) return;
    MortarAttacker* attacker = _owner.Attacker();
    if (!attacker || attacker->IsAttacking()) return;
    if (CheckAbilityAttack()) TryAttackNearest();
}

void MortarBrain::TryAttackNearest() {
    const Gameplay::Entities::DamageableDetector* detector = _detector.Get();
    if (!detector) return;
    const engine::Vector3 from = _owner.Position();
    const auto nearest = Gameplay::Entities::FindNearestTarget(detector->Targets(), from);
    if (!nearest.target || nearest.distance > _attackRange) return;  // the clock is not reset
    MortarAttacker* attacker = _owner.Attacker();
    if (attacker->IsAttacking()) return;
    // The turret turns to the target the brain means to fire at: left to itself it would keep an
    // enemy out of range (or a farther one) and the shoot-angle test would never pass.
    if (MortarRotator* rotator = _owner.Rotator()) rotator->Track(*nearest.target);
    // Not facing it yet: the rotator is still turning; try again next frame.
    if (!FacesTarget(from, _owner.CachedTransform().Forward(), nearest.target->Position())) return;
    attacker->Attack(*nearest.target);
    _lastAttackTime = GameClock();
}

bool MortarBrain::FacesTarget(engine::Vector3 from, engine::Vector3 forward, engine::Vector3 target) {
    const engine::Vector3 toOwner = from - target;
    const float length = toOwner.Magnitude();
    const engine::Vector3 d = length < kSamePointDistance ? engine::Vector3::Zero() : toOwner / length;
    return engine::Vector3::Dot(d, forward) < kFacingDot;
}

void RegisterMortarBrain() {
    DefenderBrainTable::Register(
        DefenderType::Mortar, [](const DefenderBrainContext& c) -> std::unique_ptr<DefenderBrain> {
            return std::make_unique<MortarBrain>(c.owner, c.detector, c.rotateSpeed, c.attackInterval,
                                                 c.attackRange, c.attackSpeed);
        });
}

}  // namespace Defenders

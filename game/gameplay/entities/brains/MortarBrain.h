#pragma once
// The mortar's brain: fires at the nearest listed enemy within the attack range, at most once per
// attack interval, and only when the mortar faces it within about 25.84 degrees (the turning is
// its MortarRotator's, which the brain hands the enemy it means to fire at). Time is the game
// clock: scaled seconds since start.
#include "game/gameplay/defenders/DefenderBrain.h"
#include "game/gameplay/entities/DamageableDetector.h"

namespace Defenders {

class MortarBrain final : public DefenderBrain {
public:
    MortarBrain(Defender& owner, Gameplay::Entities::DamageableDetector& detector, float rotateSpeed,
                float attackInterval, float attackRange, float attackSpeed);

    void Init() override { deinitialised_ = false; }
    void Deinit() override;
    void Tick() override;

    // True once a whole attack interval has passed since the last shot.
    bool CheckAbilityAttack() const;
    float LastAttackTime() const { return _lastAttackTime; }
    float AttackRange() const { return _attackRange; }
    float AttackInterval() const { return _attackInterval; }
    float RotateSpeed() const { return _rotateSpeed; }
    float AttackSpeed() const { return _attackSpeed; }

    // The shoot-angle test: the owner's forward axis points at `target` within about 25.84 degrees.
    static bool FacesTarget(engine::Vector3 from, engine::Vector3 forward, engine::Vector3 target);

private:
    void TryAttackNearest();

    Defender& _owner;  // owns this brain, so it outlives it
    engine::Ref<Gameplay::Entities::DamageableDetector> _detector;
    float _rotateSpeed;
    float _attackInterval;  // seconds
    float _attackRange;     // world units
    float _attackSpeed;     // world units per second; the attacker flies the shells
    float _lastAttackTime = 0;
    bool deinitialised_ = false;
};

// Makes the mortar's brain available to the defenders' brain table.
void RegisterMortarBrain();

}  // namespace Defenders

/*
 * Gives the concrete brains access to the owner's parts and to what the detector sees, tolerating
 * the absence of either. A detector that is gone reads as no targets and a default NearestTarget.
 * Deinit raises a flag that ticking code has to check for itself.
 */
#include "game/gameplay/entities/brains/AgentBrainBase.h"

#include "game/gameplay/entities/Agent.h"
#include "game/gameplay/entities/Movement.h"
#include "game/gameplay/entities/attackers/Attacker.h"

namespace Gameplay::Entities {

void AgentBrainBase::Deinit() {
    deinitialised_ = true;
    // An archer in mid-shot ignores this call and ends its attack when the clip does.
    if (Attacker* attacker = OwnerAttacker()) attacker->StopAttack();
    if (Movement* movement = OwnerMovement()) movement->DisableCollision();
}

Attacker* AgentBrainBase::OwnerAttacker() const {
    return _owner.Attacker();
}

Movement* AgentBrainBase::OwnerMovement() const {
    return _owner.Movement();
}

bool AgentBrainBase::HasTargets() const {
    const DamageableDetector* detector = _detector.Get();
    return detector && detector->HasTargets();
}

NearestTarget AgentBrainBase::Nearest(engine::Vector3 from) const {
    const DamageableDetector* detector = _detector.Get();
    return detector ? FindNearestTarget(detector->Targets(), from) : NearestTarget{};
}

void AgentBrainBase::AttackTarget(IDamageable& target) {
    // Halts the body before the strike. The previous attack should have ended by now: a melee
    // attacker still holding a target throws, and a recharging archer ignores the order.
    if (Movement* movement = OwnerMovement()) movement->Stop();
    if (Attacker* attacker = OwnerAttacker()) attacker->Attack(target);
}

}  // namespace Gameplay::Entities

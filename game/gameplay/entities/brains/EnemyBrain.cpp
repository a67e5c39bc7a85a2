/*
 * Picks, frame by frame, between walking to the Shelter's destination and striking a detected
 * target. Init gives the first walk order, and both Tick methods then pass through Decide, which
 * ends in an attack, a walk order or nothing.
 */
#include "game/gameplay/entities/brains/EnemyBrain.h"

#include "game/gameplay/entities/Agent.h"
#include "game/gameplay/entities/Movement.h"
#include "game/gameplay/entities/attackers/Attacker.h"
#include "game/gameplay/obstacles/EnemyDestination.h"
#include "game/gameplay/obstacles/Shelter.h"

namespace Gameplay::Entities {

EnemyBrain::EnemyBrain(Agent& owner, Shelter* shelter, DamageableDetector& detector)
    : AgentBrainBase(owner, detector), _shelter(shelter) {}

void EnemyBrain::Init() {
    AgentBrainBase::Init();
    MoveToDestination();
}

void EnemyBrain::MoveToDestination() {
    Movement* movement = OwnerMovement();
    Shelter* shelter = _shelter.Get();
    EnemyDestination* destination = shelter ? shelter->EnemyDestination() : nullptr;
    // Lacking a movement, a Shelter or a destination, no order is issued.
    if (!movement || !destination) return;
    movement->Move(destination->GetClosestPoint(movement->Position()));
}

void EnemyBrain::Decide(bool checkDeathBeforeAttack) {
    Attacker* attacker = OwnerAttacker();
    const bool hasTargets = HasTargets();
    // With targets listed but the attacker busy or missing, neither branch runs, so no new order
    // is given this frame.
    if (attacker && !attacker->IsAttacking() && hasTargets) {
        if (checkDeathBeforeAttack && _owner.IsDead()) return;
        Movement* movement = OwnerMovement();
        // Without a Movement the owner's own position serves as the reference point.
        const engine::Vector3 from = movement ? movement->Position() : _owner.Position();
        if (const NearestTarget nearest = Nearest(from); nearest.target) AttackTarget(*nearest.target);
    } else if (!hasTargets) {
        MoveToDestination();  // re-issued every frame
    }
}

void EnemyMeleeBrain::Tick() {
    if (deinitialised_) return;
    Decide(true);
}

void EnemyArcherBrain::Tick() {
    if (deinitialised_ || _owner.IsDead()) return;
    Decide(false);
}

}  // namespace Gameplay::Entities

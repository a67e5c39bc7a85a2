#pragma once
// The two enemy brains. An enemy walks to the nearest point of the Shelter's destination segment
// until something enters its detector, stops and strikes the nearest thing caught (a unit, a
// defender, an obstacle or the Shelter alike), and walks on as soon as its detector is empty again.
// No range test: the detector's volume is the enemy's reach. Distances are measured from the
// navigation agent's position.
//
// EnemyMeleeBrain serves MeleeA and MeleeB enemies, EnemyArcherBrain ArcherA and ArcherB: the
// B kinds fight like their A counterparts, aimed at the player's side. They differ only in where
// the death test sits: the archer does nothing at all once dead, the melee fighter only skips the
// attack (its navigation is disabled by then, so the walk order changes nothing).
#include "game/gameplay/entities/brains/AgentBrainBase.h"

namespace Gameplay::Entities {

class Shelter;

class EnemyBrain : public AgentBrainBase {
public:
    EnemyBrain(Agent& owner, Shelter* shelter, DamageableDetector& detector);

    void Init() override;
    // True when the detector lists no target.
    bool IsOutOfTargets() const { return !HasTargets(); }

protected:
    // One frame of the walk-or-fight decision.
    void Decide(bool checkDeathBeforeAttack);
    void MoveToDestination();

    engine::Ref<Shelter> _shelter;
};

class EnemyMeleeBrain final : public EnemyBrain {
public:
    using EnemyBrain::EnemyBrain;
    void Tick() override;
};

class EnemyArcherBrain final : public EnemyBrain {
public:
    using EnemyBrain::EnemyBrain;
    void Tick() override;
};

}  // namespace Gameplay::Entities

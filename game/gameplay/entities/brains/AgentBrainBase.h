#pragma once
// What the four agent brains share: the owner and its detector, and the same Deinit (stop the
// attack, then take the body off the navigation mesh). A deinitialised brain falls silent: the
// level's end deinitialises every agent's brain, and an owner that keeps ticking it must not have
// it take up the attack again.
#include "engine/runtime/Object.h"
#include "game/gameplay/entities/DamageableDetector.h"
#include "game/gameplay/entities/brains/AgentBrain.h"
#include "game/gameplay/entities/brains/NearestTarget.h"

namespace Gameplay::Entities {

class Agent;
class Attacker;
class Movement;

class AgentBrainBase : public AgentBrain {
public:
    AgentBrainBase(Agent& owner, DamageableDetector& detector) : _owner(owner), _detector(&detector) {}

    void Init() override { deinitialised_ = false; }
    void Deinit() override;
    bool IsDeinitialised() const { return deinitialised_; }

protected:
    // Null when the template left the part out or it is already gone (teardown).
    Attacker* OwnerAttacker() const;
    Movement* OwnerMovement() const;
    bool HasTargets() const;
    NearestTarget Nearest(engine::Vector3 from) const;
    // Stops the walk and strikes `target`.
    void AttackTarget(IDamageable& target);

    Agent& _owner;  // owns this brain, so it outlives it
    engine::Ref<DamageableDetector> _detector;
    bool deinitialised_ = false;
};

}  // namespace Gameplay::Entities

#pragma once
// A melee fighter's strike: one Attack is one blow. The fighter keeps turning to its target while
// the clip runs, and the damage lands when the clip calls OnAnimationHit, wherever the target is
// by then. The brain starts the next blow.
#include "game/gameplay/entities/attackers/AnimatedAttacker.h"

namespace Gameplay::Entities {

class MeleeAttacker : public AnimatedAttacker {
public:
    // Fails with an invalid-operation error while a target is set.
    void Attack(IDamageable& target) override { BeginAttack(target); }
    void StopAttack() override { EndAttack(); }

    // Also ends a blow whose target was destroyed before the hit: with nothing to strike the
    // attack would otherwise never end, and the brain waits for it to end.
    void Update() override;
    void Awake() override;
    void OnDestroy() override;

private:
    void OnAnimationHit();

    engine::Ref<AttackAnimator> subscribed_;
};

}  // namespace Gameplay::Entities

#pragma once
// Bridges the attack clips and the attackers: "IsAttacking" starts and stops the clip, and the
// clip's events (melee: OnAnimationHit at impact; archers: OnStartAttack at the release and
// OnEndAttack at the end) come back as events. Sits on the animator's node.
#include "engine/animation/AnimationEvents.h"
#include "engine/animation/Animator.h"
#include "engine/core/Event.h"
#include "engine/runtime/Component.h"

namespace Gameplay::Entities {

class AttackAnimator : public engine::Component, public engine::IAnimationEventReceiver {
public:
    static constexpr engine::NameHash kIsAttacking = engine::HashName("IsAttacking");

    engine::Event<> AnimationHit;
    engine::Event<> StartAttack;
    engine::Event<> EndAttack;

    void StartAnimation();
    void StopAnimation();

    void OnAnimationHit();
    void OnStartAttack();
    void OnEndAttack();
    void OnAnimationEvent(engine::NameHash name) override;
    void OnPrepared() override;

    engine::Ref<engine::Animator> _animator;
};

}  // namespace Gameplay::Entities

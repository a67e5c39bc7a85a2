#pragma once
// Plays the death clip ("IsDead") and, when the clip calls OnAnimationFinished at its end, raises
// AnimationFinished and freezes the last pose by disabling the animator. Sits on the animator's node.
#include "engine/animation/AnimationEvents.h"
#include "engine/animation/Animator.h"
#include "engine/core/Event.h"
#include "engine/runtime/Component.h"

namespace Gameplay::Entities {

class DeathAnimator : public engine::Component, public engine::IAnimationEventReceiver {
public:
    static constexpr engine::NameHash kIsDead = engine::HashName("IsDead");

    engine::Event<> AnimationFinished;

    void PlayAnimation();
    void OnAnimationFinished();
    void OnAnimationEvent(engine::NameHash name) override;
    void OnPrepared() override;

    engine::Ref<engine::Animator> _animator;
};

}  // namespace Gameplay::Entities

#pragma once
// Game code attached to one state of one animator (Animator::AddStateBehaviour): told when that
// state is entered (a fade into it begins) and left (the fade out of it ends). Called after the
// animator's update step, in the order the changes happened; the animator owns its behaviours.
#include "engine/animation/AnimatorPlayback.h"

namespace engine {

class Animator;

class IStateBehaviour {
public:
    virtual ~IStateBehaviour() = default;
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) {
        (void)animator;
        (void)state;
    }
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state) {
        (void)animator;
        (void)state;
    }
};

}  // namespace engine

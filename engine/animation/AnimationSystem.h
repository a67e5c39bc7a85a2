#pragma once
// Advances every enabled Animator once per frame, in FramePhase::Animation, with scaled time.
// Animators step in the order they were enabled; each one's hooks and clip events are delivered
// right after its own step, before the next animator steps. Animators enabled during the pass
// first step next frame; one disabled or destroyed during the pass is skipped from then on.
// A per-run service (Runtime::Service<AnimationSystem>()); allocation-free in steady state.
//
// Poses (what the clips' tracks do to the nodes under each animator) are written only while they
// can be seen: while the run's render backend draws, or while SetPosesAlways(true). Nothing in the
// game reads a pose, and posing every rig is a large share of a headless battle's frame. States,
// parameters, hooks and clip events run the same either way, so a seeded run plays the same
// battle drawn or not. A pose switched back on catches up at once: it is sampled from the clip time.
#include <vector>

#include "engine/animation/AnimatorPlayback.h"
#include "engine/animation/AnimatorPose.h"
#include "engine/runtime/Runtime.h"

namespace engine {

class Animator;

class AnimationSystem : public RuntimeService {
public:
    static constexpr ServiceOrder kServiceOrder = ServiceOrder::Animation;  // see Runtime.h
    // Hook order inside the Animation phase; particle effects run after animators.
    static constexpr int kHookOrder = 0;

    AnimationSystem();
    ~AnimationSystem() override;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    std::size_t Count() const { return count_; }

    // One pass over every registered animator.
    void Update(float seconds);

    // For tests and tools that read poses without drawing them.
    void SetPosesAlways(bool always) { posesAlways_ = always; }
    // Whether this frame's pass writes poses.
    bool Poses() const;

private:
    void Compact();

    std::vector<Animator*> animators_;  // holes (null) while a pass runs
    std::vector<AnimatorSignal> signals_;
    PoseScratch pose_;
    std::size_t count_ = 0;
    bool updating_ = false;
    bool holes_ = false;
    bool posesAlways_ = false;
    Runtime* runtime_ = nullptr;
    HookToken hook_ = 0;
};

}  // namespace engine

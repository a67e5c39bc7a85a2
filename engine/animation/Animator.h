#pragma once
// The animation controller of a node: a shared AnimatorController played by this node's own
// AnimatorPlayback. Advanced in the frame's Animation phase by AnimationSystem with scaled time
// (Time::DeltaTime() × Speed()); a disabled animator (or one on an inactive node) is frozen where
// it stands, pending cross-fades included.
//
// After each step the clips' tracks pose the node and its children (AnimatorPose) when the frame
// is drawn (see AnimationSystem); then, in the order they happened: state exits/enters go to the
// behaviours attached to that state, clip events to every IAnimationEventReceiver component of
// this node.
//
// Parameter and state names are hashed once by the caller (engine::HashName); using a name the
// controller lacks changes nothing and is logged once per name and animator.
#include <memory>
#include <utility>
#include <vector>

#include "engine/animation/AnimatorPlayback.h"
#include "engine/animation/AnimatorPose.h"
#include "engine/animation/StateBehaviour.h"
#include "engine/runtime/Component.h"

namespace engine {

class AnimationSystem;

class Animator : public Component {
public:
    Animator() = default;
    ~Animator() override;

    // Starts over in the controller's default state with default parameters.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return playback_.Controller(); }

    void SetBool(NameHash name, bool value);
    void SetFloat(NameHash name, float value);
    void SetTrigger(NameHash name);
    void ResetTrigger(NameHash name);
    bool GetBool(NameHash name) const { return playback_.GetBool(name); }
    float GetFloat(NameHash name) const { return playback_.GetFloat(name); }

    // Cross-fade to a state (short name or full path hash) over `duration` scaled seconds, from
    // the next update on.
    void CrossFade(NameHash state, float duration);

    AnimatorStateInfo CurrentStateInfo() const { return playback_.CurrentState(); }
    AnimatorStateInfo NextStateInfo() const { return playback_.NextState(); }
    NameHash CurrentStateHash() const { return playback_.CurrentState().nameHash; }
    bool IsInTransition() const { return playback_.IsInTransition(); }
    float NormalizedTime() const { return playback_.CurrentState().normalizedTime; }

    // Playback speed multiplier (1 = authored speed); negative or non-finite values are refused.
    float Speed() const { return speed_; }
    void SetSpeed(float speed);

    // Attaches a behaviour to the state named `state`; the animator owns it. Returns it.
    template <class T, class... A>
    T& AddStateBehaviour(NameHash state, A&&... args) {
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *owned;
        AttachBehaviour(state, std::move(owned));
        return ref;
    }
    IStateBehaviour& AttachBehaviour(NameHash state, std::unique_ptr<IStateBehaviour> behaviour);
    template <class T>
    T* GetBehaviour() const {
        for (const auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.second.get())) return t;
        return nullptr;
    }

    const AnimatorPlayback& Playback() const { return playback_; }

    // Called by AnimationSystem: one step, then the hooks and events it produced. Poses the nodes
    // only with a scratch (null on frames nobody sees).
    void Advance(float seconds, std::vector<AnimatorSignal>& buffer, PoseScratch* scratch);

    void OnPrepared() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;
    void WarnOnce(NameHash name, const char* what);
    void Deliver(const std::vector<AnimatorSignal>& signals);

    AnimatorPlayback playback_;
    AnimatorPose pose_;
    float speed_ = 1.0f;
    std::vector<std::pair<NameHash, std::unique_ptr<IStateBehaviour>>> behaviours_;
    std::vector<NameHash> warned_;
    AnimationSystem* system_ = nullptr;
    int slot_ = -1;
};

}  // namespace engine

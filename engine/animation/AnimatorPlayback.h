#pragma once
// The state machine of one animator over a shared AnimatorController: parameter values, the
// current state, an optional cross-fade into a next state, and clip time. Flat and allocation-free
// after SetController. Step() reports state enters/exits and clip events to a sink, in the order
// they happen within the step.
//
// Timing rules:
// - A clip event fires once per pass over its time, also when one step spans several events, a
//   whole loop or several loops; events at time 0 fire in the step the state is entered.
// - While cross-fading, only the target state's events fire; the outgoing state keeps playing
//   (for blending) but is silent, so no event fires twice across a fade.
// - A state's enter is reported when the fade into it begins, its exit when the fade out of it
//   ends (or at once for a zero-length fade). CrossFade during a fade first ends the running fade.
// - Transitions are checked only outside a fade. A transition that reaches its exit time in the
//   middle of a step starts exactly there, and the rest of the step runs in the new state.
// - At most kMaxSwitchesPerStep transitions start in one step (zero-length loops end there).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/animation/AnimatorController.h"

namespace engine {

// What the renderer and game code read about a playing state.
struct AnimatorStateInfo {
    int index = -1;  // -1: none
    NameHash nameHash = 0;
    NameHash fullPathHash = 0;
    float normalizedTime = 0;  // clip time since entry / length; integer part = loops completed
    float length = 0;          // clip seconds
    float speed = 0;           // effective playback speed
    bool loop = false;
    bool IsName(NameHash hash) const { return index >= 0 && (hash == nameHash || hash == fullPathHash); }
};

enum class AnimatorSignalKind : std::uint8_t { StateEnter, StateExit, Event };

struct AnimatorSignal {
    AnimatorSignalKind kind;
    std::uint32_t state;  // the state entered, left, or whose clip raised the event
    NameHash event;       // events only
};

class IAnimatorSignalSink {
public:
    virtual ~IAnimatorSignalSink() = default;
    virtual void OnSignal(const AnimatorSignal& signal) = 0;
};

class AnimatorPlayback {
public:
    static constexpr int kMaxSwitchesPerStep = 8;

    AnimatorPlayback() = default;
    explicit AnimatorPlayback(std::shared_ptr<const AnimatorController> controller) {
        SetController(std::move(controller));
    }

    // Resets parameters to their defaults and play to the default state (entered at the next Step).
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller_.get(); }
    const std::shared_ptr<const AnimatorController>& SharedController() const { return controller_; }
    // Back to the default state and default parameters, as if just created.
    void Rebind();

    // Parameters by name hash. Setters return false (and change nothing) for an unknown name or a
    // parameter of another type; getters then return false / 0.
    bool SetBool(NameHash name, bool value);
    bool SetFloat(NameHash name, float value);
    bool SetTrigger(NameHash name);
    bool ResetTrigger(NameHash name);
    bool GetBool(NameHash name) const;
    float GetFloat(NameHash name) const;
    bool HasParameter(NameHash name) const;

    // Cross-fades to a state over `duration` seconds (0: switch at once), applied at the start of
    // the next Step. Returns false for an unknown state. Fading into the state already being faded
    // into is ignored; fading into the current state restarts it through a fade.
    bool CrossFade(NameHash state, float duration);
    bool CrossFadeToIndex(std::uint32_t stateIndex, float duration);

    // Advances by `seconds` of (scaled) time; negative or non-finite steps count as 0.
    void Step(float seconds, IAnimatorSignalSink& sink);

    // Before the first Step the current state is the default one at time 0.
    AnimatorStateInfo CurrentState() const;
    AnimatorStateInfo NextState() const;  // index -1 outside a fade
    bool IsInTransition() const { return next_.state >= 0; }
    float TransitionProgress() const;  // 0..1 through the fade; 0 outside one

private:
    struct Track {
        int state = -1;
        double time = 0;           // clip seconds since entry (not wrapped)
        bool includeStart = true;  // events exactly at `time` still due (just entered)
    };

    int ParameterIndex(NameHash name, AnimatorParameterType type) const;
    double StateSpeed(int state) const;
    AnimatorStateInfo Info(const Track& t) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitReached(const AnimatorTransition& t) const;
    int FindTransition() const;
    bool NextExitBoundary(double& clipTime, double& seconds) const;
    void StartTransition(const AnimatorTransition& t, IAnimatorSignalSink& sink);
    void BeginFade(int target, double duration, IAnimatorSignalSink& sink);
    void Advance(Track& t, double seconds, const double* exactTime, IAnimatorSignalSink* sink);
    void FireEvents(const Track& t, double t0, double t1, IAnimatorSignalSink& sink) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<float> params_;
    Track cur_, next_;
    double fadeDuration_ = 0, fadeElapsed_ = 0;
    int pendingState_ = -1;
    float pendingDuration_ = 0;
    bool entered_ = false;
};

}  // namespace engine

/*
 * Runs one animator's state machine: it keeps parameter values, moves clip time forward and
 * reports enters, exits and clip events to a sink. Setters and CrossFade just store a value or a
 * request, and Step acts on them. Step cuts its time into pieces at fade ends and exit points,
 * then looks for a transition again, so leftover time runs in the new state. cur_ is the playing
 * track, and next_ is in use during a fade.
 */
#include "engine/animation/AnimatorPlayback.h"

#include <cmath>
#include <limits>

namespace engine {

void AnimatorPlayback::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    Rebind();
}

// Drops a running fade and a queued CrossFade without reporting an exit. params_ follows the
// controller's parameter order, which lets conditions and speed parameters index it directly.
void AnimatorPlayback::Rebind() {
    params_.clear();
    cur_ = Track{};
    next_ = Track{};
    fadeDuration_ = fadeElapsed_ = 0;
    pendingState_ = -1;
    entered_ = false;
    if (!controller_) return;
    params_.reserve(controller_->Parameters().size());
    for (const AnimatorParameter& p : controller_->Parameters()) params_.push_back(p.defaultValue);
    cur_.state = static_cast<int>(controller_->DefaultState());
}

int AnimatorPlayback::ParameterIndex(NameHash name, AnimatorParameterType type) const {
    if (!controller_) return -1;
    int i = controller_->FindParameter(name);
    if (i < 0 || controller_->Parameters()[i].type != type) return -1;
    return i;
}

bool AnimatorPlayback::SetBool(NameHash name, bool value) {
    int i = ParameterIndex(name, AnimatorParameterType::Bool);
    if (i < 0) return false;
    params_[i] = value ? 1.0f : 0.0f;
    return true;
}

bool AnimatorPlayback::SetFloat(NameHash name, float value) {
    int i = ParameterIndex(name, AnimatorParameterType::Float);
    // An infinity could reach clip time through a speed parameter, and a NaN would fail both
    // Greater and Less, so neither is stored.
    if (i < 0 || !std::isfinite(value)) return false;
    params_[i] = value;
    return true;
}

bool AnimatorPlayback::SetTrigger(NameHash name) {
    int i = ParameterIndex(name, AnimatorParameterType::Trigger);
    if (i < 0) return false;
    params_[i] = 1.0f;
    return true;
}

bool AnimatorPlayback::ResetTrigger(NameHash name) {
    int i = ParameterIndex(name, AnimatorParameterType::Trigger);
    if (i < 0) return false;
    params_[i] = 0.0f;
    return true;
}

bool AnimatorPlayback::GetBool(NameHash name) const {
    int i = ParameterIndex(name, AnimatorParameterType::Bool);
    if (i < 0) i = ParameterIndex(name, AnimatorParameterType::Trigger);
    return i >= 0 && params_[i] != 0.0f;
}

float AnimatorPlayback::GetFloat(NameHash name) const {
    int i = ParameterIndex(name, AnimatorParameterType::Float);
    return i < 0 ? 0.0f : params_[i];
}

bool AnimatorPlayback::HasParameter(NameHash name) const {
    return controller_ && controller_->FindParameter(name) >= 0;
}

bool AnimatorPlayback::CrossFade(NameHash state, float duration) {
    if (!controller_) return false;
    int i = controller_->FindState(state);
    return i >= 0 && CrossFadeToIndex(static_cast<std::uint32_t>(i), duration);
}

// One request is kept: a second call before the next Step replaces the first, while a refused call
// leaves the earlier one waiting. Negative, NaN or infinite durations become 0.
bool AnimatorPlayback::CrossFadeToIndex(std::uint32_t stateIndex, float duration) {
    if (!controller_ || stateIndex >= controller_->States().size()) return false;
    pendingState_ = static_cast<int>(stateIndex);
    pendingDuration_ = std::isfinite(duration) && duration > 0 ? duration : 0.0f;
    return true;
}

double AnimatorPlayback::StateSpeed(int state) const {
    const AnimatorStateDef& s = controller_->States()[state];
    double speed = s.speed;
    // The parameter is floored at 0: speed 1.5 with parameter 2 gives 3, and with parameter -1
    // gives 0, so a parameter can stop a state but not reverse it.
    if (s.speedParameter >= 0) speed *= std::max(0.0f, params_[s.speedParameter]);
    return speed;
}

AnimatorStateInfo AnimatorPlayback::Info(const Track& t) const {
    AnimatorStateInfo info;
    if (!controller_ || t.state < 0) return info;
    const AnimatorStateDef& s = controller_->States()[t.state];
    const AnimationClip& clip = controller_->Clips()[s.clip];
    info.index = t.state;
    info.nameHash = s.nameHash;
    info.fullPathHash = s.fullPathHash;
    info.length = clip.length;
    info.loop = clip.loop;
    info.speed = static_cast<float>(StateSpeed(t.state));
    // Time is not wrapped: 2.5 seconds into a 2-second clip reads as 1.25.
    info.normalizedTime = static_cast<float>(t.time / clip.length);
    return info;
}

AnimatorStateInfo AnimatorPlayback::CurrentState() const {
    return Info(cur_);
}
AnimatorStateInfo AnimatorPlayback::NextState() const {
    return Info(next_);
}

float AnimatorPlayback::TransitionProgress() const {
    if (next_.state < 0 || fadeDuration_ <= 0) return 0.0f;
    return static_cast<float>(fadeElapsed_ / fadeDuration_);
}

// The first failing condition ends the check. A transition with no conditions passes, leaving its
// exit time, if it has one, to decide.
bool AnimatorPlayback::ConditionsHold(const AnimatorTransition& t) const {
    const auto& conds = controller_->Conditions();
    for (std::uint32_t i = 0; i < t.conditionCount; ++i) {
        const AnimatorCondition& c = conds[t.firstCondition + i];
        float v = params_[c.parameter];
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::IfTrue:
            case AnimatorConditionMode::Trigger:
                ok = v != 0.0f;
                break;
            case AnimatorConditionMode::IfFalse:
                ok = v == 0.0f;
                break;
            case AnimatorConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = v < c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

namespace {
// The exit point in clip seconds; computed in one place so the boundary the step stops at and the
// check that fires the transition agree to the last bit.
double ExitClipTime(const AnimatorTransition& t, const AnimationClip& clip) {
    return static_cast<double>(t.exitTime) * static_cast<double>(clip.length);
}
}  // namespace

bool AnimatorPlayback::ExitReached(const AnimatorTransition& t) const {
    if (!t.hasExitTime) return true;
    const AnimationClip& clip = controller_->Clips()[controller_->States()[cur_.state].clip];
    return cur_.time >= ExitClipTime(t, clip);
}

// Any-state transitions come before the current state's own, each group in stored order, and the
// first match wins, so their order in the controller matters.
int AnimatorPlayback::FindTransition() const {
    const auto& ts = controller_->Transitions();
    std::uint32_t anyEnd = controller_->FirstAnyStateTransition() + controller_->AnyStateTransitionCount();
    for (std::uint32_t i = controller_->FirstAnyStateTransition(); i < anyEnd; ++i) {
        const AnimatorTransition& t = ts[i];
        // Without this skip, an any-state transition whose conditions stay true would keep
        // restarting its own target.
        if (static_cast<int>(t.target) == cur_.state && !t.canTransitionToSelf) continue;
        if (ConditionsHold(t) && ExitReached(t)) return static_cast<int>(i);
    }
    const AnimatorStateDef& s = controller_->States()[cur_.state];
    for (std::uint32_t i = s.firstTransition; i < s.firstTransition + s.transitionCount; ++i)
        if (ConditionsHold(ts[i]) && ExitReached(ts[i])) return static_cast<int>(i);
    return -1;
}

// Finds the nearest exit point still ahead whose conditions hold now. clipTime receives the point
// and seconds the step time needed to get there: from 0.5 to an exit point at 1.5 at speed 2, that
// is 0.5 seconds.
bool AnimatorPlayback::NextExitBoundary(double& clipTime, double& seconds) const {
    double speed = StateSpeed(cur_.state);
    if (speed <= 0) return false;
    const AnimatorStateDef& s = controller_->States()[cur_.state];
    const AnimationClip& clip = controller_->Clips()[s.clip];
    const auto& ts = controller_->Transitions();
    double best = std::numeric_limits<double>::infinity();
    auto consider = [&](const AnimatorTransition& t) {
        if (!t.hasExitTime || !ConditionsHold(t)) return;
        double e = ExitClipTime(t, clip);
        // Strictly later than now: points already reached belong to FindTransition, and accepting
        // one here could make Step repeat a piece of zero length forever.
        if (e > cur_.time && e < best) best = e;
    };
    std::uint32_t anyEnd = controller_->FirstAnyStateTransition() + controller_->AnyStateTransitionCount();
    for (std::uint32_t i = controller_->FirstAnyStateTransition(); i < anyEnd; ++i)
        if (static_cast<int>(ts[i].target) != cur_.state || ts[i].canTransitionToSelf) consider(ts[i]);
    for (std::uint32_t i = s.firstTransition; i < s.firstTransition + s.transitionCount; ++i) consider(ts[i]);
    if (!std::isfinite(best)) return false;
    clipTime = best;
    seconds = (best - cur_.time) / speed;
    return true;
}

void AnimatorPlayback::StartTransition(const AnimatorTransition& t, IAnimatorSignalSink& sink) {
    // The transition uses up the triggers it tested.
    const auto& conds = controller_->Conditions();
    for (std::uint32_t i = 0; i < t.conditionCount; ++i) {
        const AnimatorCondition& c = conds[t.firstCondition + i];
        // An IfTrue test on a trigger leaves it set. Clearing comes before Step searches again, so
        // one trigger can't pass two Trigger conditions in a row.
        if (c.mode == AnimatorConditionMode::Trigger) params_[c.parameter] = 0.0f;
    }
    BeginFade(static_cast<int>(t.target), t.duration, sink);
}

// A running fade is ended first: the state being left exits, and the one fading in becomes current
// with its clip time kept. Asking for C while A fades to B therefore reports exit A, then enter C,
// with B now fading out.
void AnimatorPlayback::BeginFade(int target, double duration, IAnimatorSignalSink& sink) {
    if (next_.state >= 0) {
        if (target == next_.state) return;
        sink.OnSignal({AnimatorSignalKind::StateExit, static_cast<std::uint32_t>(cur_.state), 0});
        cur_ = next_;
        next_ = Track{};
    }
    Track fresh{target, 0.0, true};
    if (duration <= 0) {
        sink.OnSignal({AnimatorSignalKind::StateExit, static_cast<std::uint32_t>(cur_.state), 0});
        cur_ = fresh;
    } else {
        next_ = fresh;
        fadeDuration_ = duration;
        fadeElapsed_ = 0;
    }
    sink.OnSignal({AnimatorSignalKind::StateEnter, static_cast<std::uint32_t>(target), 0});
}

// Works in unwrapped clip time. A step of no length still fires events at 0 for a freshly entered
// track, because includeStart makes the lower bound inclusive. A track running backwards has t1
// below t0 and reports none.
void AnimatorPlayback::FireEvents(const Track& t, double t0, double t1, IAnimatorSignalSink& sink) const {
    const AnimationClip& clip = controller_->Clips()[controller_->States()[t.state].clip];
    if (clip.eventCount == 0 || t1 < t0) return;
    const AnimationClipEvent* events = controller_->Events().data() + clip.firstEvent;
    const bool inclusive = t.includeStart;
    const std::uint32_t state = static_cast<std::uint32_t>(t.state);
    // Each occurrence's time is computed by the same expression every step, and steps cover
    // (t0, t1] back to back, so an occurrence falls in exactly one step.
    auto emitDue = [&](double base) {
        for (std::uint32_t i = 0; i < clip.eventCount; ++i) {
            double occ = base + static_cast<double>(events[i].time);
            if ((inclusive ? occ >= t0 : occ > t0) && occ <= t1)
                sink.OnSignal({AnimatorSignalKind::Event, state, events[i].name});
        }
    };
    if (!clip.loop) {
        emitDue(0.0);
        return;
    }
    const double length = clip.length;
    // One loop of margin each side absorbs rounding in the division; the comparisons decide.
    double first = std::max(0.0, std::floor(t0 / length) - 1.0);
    double last = std::floor(t1 / length) + 1.0;
    // For a 1-second loop with an event at 0.25, moving from 0.9 to 2.3 tries passes 0 to 3 and
    // fires at 1.25 and 2.25.
    for (double k = first; k <= last; k += 1.0) emitDue(k * length);
}

// Moves one track, silently when sink is null. exactTime is given when the piece ends at an exit
// point: storing that very value, instead of adding seconds times speed, avoids landing just short
// and leaving ExitReached false.
void AnimatorPlayback::Advance(Track& t, double seconds, const double* exactTime, IAnimatorSignalSink* sink) {
    double t0 = t.time;
    double t1 = exactTime ? *exactTime : t0 + seconds * StateSpeed(t.state);
    if (sink) FireEvents(t, t0, t1, *sink);
    t.time = t1;
    t.includeStart = false;
}

void AnimatorPlayback::Step(float seconds, IAnimatorSignalSink& sink) {
    if (!controller_) return;
    double remaining = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
    // Comes before a queued CrossFade is applied, so the sink sees the default state entered
    // before it sees it left.
    if (!entered_) {
        entered_ = true;
        sink.OnSignal({AnimatorSignalKind::StateEnter, static_cast<std::uint32_t>(cur_.state), 0});
    }
    if (pendingState_ >= 0) {
        int target = pendingState_;
        pendingState_ = -1;
        BeginFade(target, pendingDuration_, sink);
    }
    int switches = 0;
    for (;;) {
        if (next_.state >= 0) {
            double left = fadeDuration_ - fadeElapsed_;
            // With 0.05 seconds of fade left and 0.1 to spend, both tracks advance 0.05, the
            // target becomes current, and the other 0.05 goes round the loop again.
            bool ends = remaining >= left;
            double sub = ends ? left : remaining;
            Advance(cur_, sub, nullptr, nullptr);  // outgoing state: silent
            Advance(next_, sub, nullptr, &sink);
            remaining -= sub;
            if (!ends) {
                fadeElapsed_ += sub;
                break;
            }
            sink.OnSignal({AnimatorSignalKind::StateExit, static_cast<std::uint32_t>(cur_.state), 0});
            cur_ = next_;
            next_ = Track{};
            fadeDuration_ = fadeElapsed_ = 0;
            continue;
        }
        // Past the cap the search stops but the remaining time still plays out below. Finished
        // fades don't count towards it.
        if (switches < kMaxSwitchesPerStep) {
            int t = FindTransition();
            if (t >= 0) {
                ++switches;
                StartTransition(controller_->Transitions()[t], sink);
                continue;
            }
        }
        double exitClip = 0, toExit = 0;
        // An exit point at the very end of the step counts too, so its transition can start in
        // this step with 0 seconds left.
        if (NextExitBoundary(exitClip, toExit) && toExit <= remaining) {
            Advance(cur_, toExit, &exitClip, &sink);
            remaining = std::max(0.0, remaining - toExit);
            continue;
        }
        Advance(cur_, remaining, nullptr, &sink);
        break;
    }
}

}  // namespace engine

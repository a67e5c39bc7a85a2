/*
 * Steps one node's playback, poses its nodes, then passes on what the step produced. Enabling
 * registers the animator with the run's AnimationSystem, whose pass calls Advance. There a sink
 * only records the signals into a buffer lent by the system, and Deliver hands them out once
 * playback and pose are done. Receivers can therefore change parameters, swap the controller or
 * destroy the animator, and Deliver checks for that between calls.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationEvents.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/runtime/Node.h"

namespace engine {

namespace {
class BufferSink final : public IAnimatorSignalSink {
public:
    explicit BufferSink(std::vector<AnimatorSignal>& out) : out_(out) {}
    void OnSignal(const AnimatorSignal& signal) override { out_.push_back(signal); }

private:
    std::vector<AnimatorSignal>& out_;
};
}  // namespace

Animator::~Animator() {
    // A slot below 0 means not registered. The system's destructor also sets system_ to null, so
    // an animator outliving it does not call into it.
    if (system_ && slot_ >= 0) system_->Remove(*this);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    playback_.SetController(std::move(controller));
    // The pose works with channel indices of the old controller, so it starts afresh. Attached
    // behaviours stay and match the new controller's states by hash.
    pose_.Reset();
}

void Animator::WarnOnce(NameHash name, const char* what) {
    if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
    warned_.push_back(name);
    const AnimatorController* c = playback_.Controller();
    Log::Warning("Animator on \"{}\": {} {:#010x} not in controller \"{}\"", GetNode().Name(), what, name,
                 c ? c->File() : std::string("(none)"));
}

void Animator::SetBool(NameHash name, bool value) {
    if (!playback_.SetBool(name, value)) WarnOnce(name, "bool parameter");
}
void Animator::SetFloat(NameHash name, float value) {
    if (!playback_.SetFloat(name, value)) WarnOnce(name, "float parameter (or a non-finite value)");
}
void Animator::SetTrigger(NameHash name) {
    if (!playback_.SetTrigger(name)) WarnOnce(name, "trigger parameter");
}
void Animator::ResetTrigger(NameHash name) {
    if (!playback_.ResetTrigger(name)) WarnOnce(name, "trigger parameter");
}

void Animator::CrossFade(NameHash state, float duration) {
    if (!playback_.CrossFade(state, duration)) WarnOnce(state, "state");
}

void Animator::SetSpeed(float speed) {
    // NaN compares false with 0, so the sign test alone would let it through. 0 is accepted and
    // stops time.
    if (!std::isfinite(speed) || speed < 0) {
        Log::Warning("Animator on \"{}\": speed {} refused", GetNode().Name(), speed);
        return;
    }
    speed_ = speed;
}

// A behaviour for an unknown state is kept, as a later controller may have that state. The
// returned reference survives growth of the vector; a null behaviour must not be passed.
IStateBehaviour& Animator::AttachBehaviour(NameHash state, std::unique_ptr<IStateBehaviour> behaviour) {
    const AnimatorController* c = playback_.Controller();
    if (c && c->FindState(state) < 0) WarnOnce(state, "state (for a behaviour)");
    behaviours_.emplace_back(state, std::move(behaviour));
    return *behaviours_.back().second;
}

// Built ahead of need: the tracks find their nodes now, and the run's animation system is made if
// this is its first animator, so waking the instance does neither.
void Animator::OnPrepared() {
    pose_.Resolve(GetNode(), playback_);
    Runtime::Current().Service<AnimationSystem>();
}

void Animator::OnEnable() {
    system_ = &Runtime::Current().Service<AnimationSystem>();
    system_->Add(*this);
}

void Animator::OnDisable() {
    if (system_) system_->Remove(*this);
}

void Animator::Advance(float seconds, std::vector<AnimatorSignal>& buffer, PoseScratch* scratch) {
    buffer.clear();
    BufferSink sink(buffer);
    playback_.Step(seconds * speed_, sink);
    if (scratch)
        pose_.Apply(GetNode(), playback_, *scratch);
    else
        pose_.Prepare(GetNode(), playback_);
    if (pose_.JustBound())
        for (std::uint32_t channel : pose_.Unbound())
            Log::Warning("Animator on \"{}\": no node \"{}\" for the tracks of controller \"{}\"",
                         GetNode().Name(), playback_.Controller()->Channels()[channel].node,
                         playback_.Controller()->File());
    // Must stay last: a receiver may destroy this animator, and no member may be touched after
    // that.
    if (!buffer.empty()) Deliver(buffer);
}

void Animator::Deliver(const std::vector<AnimatorSignal>& signals) {
    const ObjectId self = Id();
    const AnimatorController* controller = playback_.Controller();
    for (const AnimatorSignal& s : signals) {
        // A receiver may destroy this animator (or its node) at once; stop there.
        if (!Object::IsAlive(self)) return;
        if (s.kind == AnimatorSignalKind::Event) {
            Node& node = GetNode();
            // Indexed, with the size read again at each turn, because a receiver may add or remove
            // components.
            for (std::size_t i = 0; i < node.Components().size(); ++i) {
                Component* c = node.Components()[i].get();
                if (c->IsDestroying()) continue;
                if (auto* r = dynamic_cast<IAnimationEventReceiver*>(c)) {
                    r->OnAnimationEvent(s.event);
                    if (!Object::IsAlive(self)) return;
                }
            }
            continue;
        }
        // State indices belong to the controller that was stepped. Once a receiver has swapped it,
        // the remaining enter and exit signals are dropped, while clip events still go out.
        if (behaviours_.empty() || playback_.Controller() != controller) continue;
        const AnimatorStateDef& def = controller->States()[s.state];
        AnimatorStateInfo info;
        AnimatorStateInfo cur = playback_.CurrentState(), next = playback_.NextState();
        if (cur.index == static_cast<int>(s.state))
            info = cur;
        else if (next.index == static_cast<int>(s.state))
            info = next;
        else {
            // The step has already left this state, as when an instant switch from state 0 to
            // state 1 delivers the exit of 0. The info then comes from the definition, without
            // live time or speed parameter.
            const AnimationClip& clip = controller->Clips()[def.clip];
            info.index = static_cast<int>(s.state);
            info.nameHash = def.nameHash;
            info.fullPathHash = def.fullPathHash;
            info.length = clip.length;
            info.loop = clip.loop;
            info.speed = def.speed;
        }
        // A callback may attach behaviours and so reallocate the vector; the index and the
        // reference to the heap object stay good.
        for (std::size_t i = 0; i < behaviours_.size(); ++i) {
            if (behaviours_[i].first != def.nameHash && behaviours_[i].first != def.fullPathHash) continue;
            IStateBehaviour& b = *behaviours_[i].second;
            if (s.kind == AnimatorSignalKind::StateEnter)
                b.OnStateEnter(*this, info);
            else
                b.OnStateExit(*this, info);
            if (!Object::IsAlive(self)) return;
        }
    }
}

}  // namespace engine

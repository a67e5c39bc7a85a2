#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/runtime/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenPool.h"

// Playback: moving a tween to a local time, firing what it passes in time order.
//
// Every tween has a local clock `position` (seconds, its delay included). Goto jumps it to a new
// time and applies the value there. A sequence sweeps its items from its previous timeline
// position to the new one, stopping at every item start and end in between, so a frame that spans
// several items still completes and starts them in time order (items that share a time go in
// insertion order). Loop ends of sequences replay the timeline from a rewound state, so every
// loop starts again from the first loop's start values.

namespace engine {

namespace {

// Durations come in as floats and frame times are sums of float deltas, so 0.5 + 0.3f + 0.2f s of
// timeline and eight 0.125 s frames differ in the last bits. Times this close to a boundary count
// as reaching it (far below a frame, far above float noise for a few minutes of timeline).
constexpr double kTimeEpsilon = 1e-5;

double SnapToEnd(double time, double total) {
    return (total - time < kTimeEpsilon) ? total : time;
}

struct LoopPoint {
    int loop = 0;
    double at = 0;  // seconds into that loop, in (0, duration] once playing
};

// Locate past the common case: the hinted loop or the next, else a division.
LoopPoint LocateSlow(double played, double duration, int loops, int hint) {
    int last = loops > 0 ? loops - 1 : std::numeric_limits<int>::max();
    for (int loop = std::max(hint, 0); loop <= hint + 1 && loop <= last; ++loop) {
        double start = loop * duration;
        if (played > start - kTimeEpsilon && played <= start + duration + kTimeEpsilon &&
            (loop == 0 || played - start > kTimeEpsilon))
            return {loop, std::clamp(played - start, 0.0, duration)};
    }
    double whole = std::ceil((played - kTimeEpsilon) / duration);
    int loop = static_cast<int>(std::clamp(whole, 1.0, 2.0e9)) - 1;
    loop = std::min(loop, last);
    return {loop, std::clamp(played - loop * duration, 0.0, duration)};
}

// Exact loop ends belong to the loop that ends there, so a finished loop shows its end value.
// `hint` is the loop the tween was in: nearly always still right or one on, which spares the
// division (and a libm ceil) on the per-frame path.
LoopPoint Locate(double played, double duration, int loops, int hint) {
    if (played <= 0 || duration <= 0) return {};
    // Most frames: inside the hinted loop, clear of its start (which belongs to the loop before).
    if (hint >= 0 && (loops <= 0 || hint < loops)) {
        double at = played - hint * duration;
        if (at > kTimeEpsilon && at <= duration) return {hint, at};
    }
    return LocateSlow(played, duration, loops, hint);
}

Node* FindNode(ObjectId id) {
    return static_cast<Node*>(Object::Find(id));
}

bool IsRotation(TweenChannel c) {
    return c == TweenChannel::Rotation || c == TweenChannel::LocalRotation;
}

}  // namespace

void TweenManager::Goto(std::uint32_t index, double time, bool events) {
    TweenSlot& s = At(index);
    bool wasBusy = s.busy;
    s.busy = true;
    if (s.kind == TweenKind::Sequence)
        GotoSequence(index, time, events);
    else
        GotoTweener(index, s, time, events);
    s.busy = wasBusy;
    // Restart or Complete asked for by the tween's own callbacks, now that the move is over.
    if (wasBusy || s.killed || s.parent != kNoTween) return;
    if (s.pendingRestart) {
        s.pendingRestart = s.pendingComplete = false;
        Restart(index);
    } else if (s.pendingComplete) {
        s.pendingComplete = false;
        Complete(index);
    }
}

// --- values ---------------------------------------------------------------------------------------

namespace {

bool ReadNode(const Node& n, TweenChannel channel, TweenValue& out) {
    switch (channel) {
        case TweenChannel::Position:
            out = TweenValueTraits<Vector3>::To(n.Position());
            return true;
        case TweenChannel::LocalPosition:
            out = TweenValueTraits<Vector3>::To(n.LocalPosition());
            return true;
        case TweenChannel::Rotation:
            out = TweenValueTraits<Quaternion>::To(n.Rotation());
            return true;
        case TweenChannel::LocalRotation:
            out = TweenValueTraits<Quaternion>::To(n.LocalRotation());
            return true;
        case TweenChannel::RotationEuler:
            out = TweenValueTraits<Vector3>::To(n.Rotation().EulerAngles());
            return true;
        case TweenChannel::LocalRotationEuler:
            out = TweenValueTraits<Vector3>::To(n.LocalRotation().EulerAngles());
            return true;
        case TweenChannel::LocalScale:
            out = TweenValueTraits<Vector3>::To(n.LocalScale());
            return true;
        default:
            return false;
    }
}

// Channels the tween does not write (MoveY, alpha fades) keep the target's current value.
void KeepUnwritten(const TweenSlot& s, const TweenValue& current, TweenValue& v) {
    for (int c = 0; c < s.channels; ++c)
        if (!(s.mask & (1u << c))) v.v[c] = current.v[c];
}

bool IsPartial(const TweenSlot& s) {
    auto all = static_cast<std::uint8_t>((1u << s.channels) - 1);
    return (s.mask & all) != all;
}

}  // namespace

bool TweenManager::ReadCurrent(std::uint32_t index, TweenValue& out) const {
    const TweenSlot& s = At(index);
    if (s.channel == TweenChannel::Setter) {
        if (!s.target.IsNull() && !Object::IsAlive(s.target)) return false;
        const auto& getter = Cold(index).getter;
        out = getter ? getter() : TweenValue{};
        return true;
    }
    Node* n = FindNode(s.target);
    return n && ReadNode(*n, s.channel, out);
}

void TweenManager::Write(std::uint32_t index, TweenSlot& s, const TweenValue& value) {
    TweenValue v = value;
    if (s.channel == TweenChannel::Setter) {
        if (!s.target.IsNull() && !Object::IsAlive(s.target)) {
            s.targetLost = true;
            return;
        }
        if (IsPartial(s)) {
            const auto& getter = Cold(index).getter;
            KeepUnwritten(s, getter ? getter() : TweenValue{}, v);
        }
        if (s.setter) s.setter(v);
        return;
    }
    // One look-up serves both the read of the kept axes and the write.
    Node* n = FindNode(s.target);
    if (!n) {
        s.targetLost = true;
        return;
    }
    if (IsPartial(s)) {
        TweenValue current;
        if (ReadNode(*n, s.channel, current)) KeepUnwritten(s, current, v);
    }
    switch (s.channel) {
        case TweenChannel::Position:
            n->SetPosition(TweenValueTraits<Vector3>::From(v));
            break;
        case TweenChannel::LocalPosition:
            n->SetLocalPosition(TweenValueTraits<Vector3>::From(v));
            break;
        case TweenChannel::Rotation:
            n->SetRotation(TweenValueTraits<Quaternion>::From(v));
            break;
        case TweenChannel::LocalRotation:
            n->SetLocalRotation(TweenValueTraits<Quaternion>::From(v));
            break;
        case TweenChannel::RotationEuler:
            n->SetRotation(Quaternion::Euler(TweenValueTraits<Vector3>::From(v)));
            break;
        case TweenChannel::LocalRotationEuler:
            n->SetLocalRotation(Quaternion::Euler(TweenValueTraits<Vector3>::From(v)));
            break;
        case TweenChannel::LocalScale:
            n->SetLocalScale(TweenValueTraits<Vector3>::From(v));
            break;
        default:
            break;
    }
}

// Reads the start values (once; rewinds and restarts reuse them) and resolves relative ends.
void TweenManager::Startup(std::uint32_t index) {
    TweenSlot& s = At(index);
    s.started = true;
    TweenValue current;
    if (!ReadCurrent(index, current)) {
        s.targetLost = true;
        return;
    }
    s.start = current;
    switch (s.kind) {
        case TweenKind::Value:
            if (s.relative)
                for (int c = 0; c < s.channels; ++c) s.end.v[c] += current.v[c];
            break;
        case TweenKind::Slerp:
            if (s.relative)
                s.end = TweenValueTraits<Quaternion>::To(TweenValueTraits<Quaternion>::From(current) *
                                                         TweenValueTraits<Quaternion>::From(s.end));
            break;
        default:
            break;  // punch and shake keep their amplitude in `end`
    }
}

// Small so that the per-frame path inlines it; everything but value tweens goes on to ApplyShaped.
void TweenManager::Apply(std::uint32_t index, TweenSlot& s, float eased, int loop) {
    if (s.kind != TweenKind::Value) {
        ApplyShaped(index, s, eased);
        return;
    }
    float k = s.loopType == LoopType::Incremental ? eased + static_cast<float>(loop) : eased;
    // All four lanes, used or not (unused ones are 0 and never written): one vector op.
    TweenValue v;
    for (int c = 0; c < 4; ++c) v.v[c] = s.start.v[c] + (s.end.v[c] - s.start.v[c]) * k;
    Write(index, s, v);
}

// Rotations the short way, punches and shakes.
void TweenManager::ApplyShaped(std::uint32_t index, TweenSlot& s, float eased) {
    switch (s.kind) {
        case TweenKind::Slerp:
            Write(index, s,
                  TweenValueTraits<Quaternion>::To(
                      Quaternion::SlerpUnclamped(TweenValueTraits<Quaternion>::From(s.start),
                                                 TweenValueTraits<Quaternion>::From(s.end), eased)));
            break;
        case TweenKind::Punch:
        case TweenKind::Shake: {
            float t = std::clamp(eased, 0.0f, 1.0f);
            Vector3 amount = TweenValueTraits<Vector3>::From(s.end);
            Vector3 offset = s.kind == TweenKind::Punch
                                 ? PunchOffset(amount, Cold(index).segments, Cold(index).elasticity, t)
                                 : Cold(index).shake.Evaluate(t);
            if (IsRotation(s.channel)) {
                Quaternion q = TweenValueTraits<Quaternion>::From(s.start) * Quaternion::Euler(offset);
                Write(index, s, TweenValueTraits<Quaternion>::To(q));
            } else {
                Write(index, s,
                      TweenValueTraits<Vector3>::To(TweenValueTraits<Vector3>::From(s.start) + offset));
            }
            break;
        }
        case TweenKind::Value:
        case TweenKind::Sequence:
            break;
    }
}

// --- tweens ---------------------------------------------------------------------------------------

void TweenManager::GotoTweener(std::uint32_t index, TweenSlot& s, double time, bool events) {
    double total = s.Total();
    time = SnapToEnd(std::clamp(time, 0.0, total), total);
    double previous = s.position;
    s.position = time;
    if (time < s.delay) {
        // Back into the delay (a rewinding sequence): show the start again.
        if (s.started && previous > time && !s.targetLost) Apply(index, s, 0, 0);
        s.completedLoops = 0;
        s.completed = false;
        return;
    }
    if (!s.started) Startup(index);
    if (!s.startFired) {
        s.startFired = true;
        if (events && !s.targetLost && !Fire(index, TweenCallback::Start)) return;
    }
    int loopCount = std::max(s.loops, 1);
    bool atEnd = time >= total;
    int loop = 0;
    float fraction = 1;
    if (s.duration <= 0) {
        loop = loopCount - 1;
        atEnd = true;
    } else if (atEnd) {
        loop = loopCount - 1;
    } else {
        LoopPoint p = Locate(time - s.delay, s.duration, s.loops, s.completedLoops);
        loop = p.loop;
        fraction = static_cast<float>(p.at / s.duration);
    }
    int done = atEnd ? loopCount : (fraction >= 1 ? loop + 1 : loop);
    float shown = (s.loopType == LoopType::Yoyo && loop % 2 == 1) ? 1 - fraction : fraction;
    if (!s.targetLost) Apply(index, s, Evaluate(s.ease, shown), loop);
    FinishStep(index, s, done, atEnd, events && !s.targetLost && time >= previous);
}

// After a move: OnUpdate, then one OnStepComplete per loop finished, then OnComplete. Moves
// without events (rewinds, backward sweeps) only record where the tween is.
void TweenManager::FinishStep(std::uint32_t index, TweenSlot& s, int loopsDone, bool atEnd, bool events) {
    if (!events) {
        s.completedLoops = loopsDone;
        s.completed = atEnd;
        return;
    }
    constexpr unsigned kStepCallbacks = (1u << static_cast<int>(TweenCallback::Update)) |
                                        (1u << static_cast<int>(TweenCallback::StepComplete)) |
                                        (1u << static_cast<int>(TweenCallback::Complete));
    if (s.callbacks & kStepCallbacks) {
        FireStep(index, s, loopsDone, atEnd);
        return;
    }
    // Nothing to call: just count (most tweens, every frame). A setter may have killed it.
    if (s.killed) return;
    s.completedLoops = std::max(s.completedLoops, loopsDone);
    if (atEnd) s.completed = true;
}

void TweenManager::FireStep(std::uint32_t index, TweenSlot& s, int loopsDone, bool atEnd) {
    if (!Fire(index, TweenCallback::Update)) return;
    while (s.completedLoops < loopsDone) {
        ++s.completedLoops;
        if (!Fire(index, TweenCallback::StepComplete)) return;
    }
    if (atEnd && !s.completed) {
        s.completed = true;
        Fire(index, TweenCallback::Complete);
    }
}

void TweenManager::Rewind(std::uint32_t index) {
    TweenSlot& s = At(index);
    if (s.kind == TweenKind::Sequence) {
        RewindItems(index);
    } else if (s.started && !s.targetLost && s.position >= s.delay) {
        Apply(index, s, 0, 0);
    }
    s.position = -1;
    s.completedLoops = 0;
    s.completed = false;
}

// Later items first, so where two items touch the same value the earliest one's start wins.
void TweenManager::RewindItems(std::uint32_t index) {
    TweenCold& s = Cold(index);
    for (std::size_t k = s.items.size(); k-- > 0;) {
        SequenceItem& item = s.items[k];
        if (item.child == kNoTween)
            item.fired = false;
        else
            Rewind(item.child);
    }
    s.cursor = -1;
    s.currentLoop = 0;
}

// --- sequences ------------------------------------------------------------------------------------

void TweenManager::GotoSequence(std::uint32_t index, double time, bool events) {
    TweenSlot& s = At(index);
    TweenCold& q = Cold(index);
    if (!s.started) {
        LayOut(index);
        s.started = true;
    }
    double total = s.Total();
    time = SnapToEnd(std::clamp(time, 0.0, total), total);
    double previous = s.position;
    s.position = time;
    if (time < s.delay) {
        if (q.cursor >= 0) RewindItems(index);
        s.completedLoops = 0;
        s.completed = false;
        return;
    }
    if (!s.startFired) {
        s.startFired = true;
        if (events && !Fire(index, TweenCallback::Start)) return;
    }
    double d = s.duration;
    int loopCount = std::max(s.loops, 1);
    bool atEnd = time >= total;
    // Timeline position of a point of a loop: yoyo loops run backwards, then the sequence's ease.
    auto timeline = [&](int loop, double at) {
        if (d <= 0) return 0.0;
        double q = (s.loopType == LoopType::Yoyo && loop % 2 == 1) ? d - at : at;
        if (s.ease == Ease::Linear) return q;
        return std::clamp(d * Evaluate(s.ease, static_cast<float>(q / d)), 0.0, d);
    };
    LoopPoint p;
    if (d <= 0 || atEnd)
        p = {loopCount - 1, std::max(d, 0.0)};
    else
        p = Locate(time - s.delay, d, s.loops, q.currentLoop);
    if (d <= 0) atEnd = true;
    bool forward = time >= previous;

    if (p.loop == q.currentLoop) {
        Drive(index, q.cursor, timeline(p.loop, p.at), events);
    } else if (p.loop > q.currentLoop) {
        Drive(index, q.cursor, timeline(q.currentLoop, d), events);
        for (int loop = q.currentLoop + 1; loop <= p.loop && !s.killed; ++loop) {
            if (events) {
                while (s.completedLoops < loop && !s.killed) {
                    ++s.completedLoops;
                    Fire(index, TweenCallback::StepComplete);
                }
                if (s.killed) return;
            }
            s.completedLoops = loop;
            if (s.loopType != LoopType::Yoyo) RewindItems(index);
            q.currentLoop = loop;
            Drive(index, q.cursor, timeline(loop, loop < p.loop ? d : p.at), events);
        }
    } else {
        // Back across a loop end: replay the loop silently from its start.
        RewindItems(index);
        q.currentLoop = p.loop;
        Drive(index, -1, timeline(p.loop, p.at), false);
    }
    if (s.killed) return;
    q.currentLoop = p.loop;
    int done = atEnd ? loopCount : (p.at >= d ? p.loop + 1 : p.loop);
    FinishStep(index, s, done, atEnd, events && forward);
}

// Sweeps the items from timeline position `from` to `to`, stopping at every item boundary
// between them. `from` < 0 means the items were never driven (or were rewound).
void TweenManager::Drive(std::uint32_t index, double from, double to, bool events) {
    TweenSlot& s = At(index);
    TweenCold& q = Cold(index);
    std::vector<SequenceItem>& items = q.items;
    double cursor = from;
    if (to >= from) {
        for (;;) {
            double next = to;
            for (const SequenceItem& item : items) {
                double end = item.start + item.span;
                if (item.start > cursor && item.start < next) next = item.start;
                if (end > cursor && end < next) next = end;
            }
            for (std::size_t k = 0; k < items.size(); ++k) {
                SequenceItem& item = items[k];
                if (item.start > next + kTimeEpsilon) break;  // sorted by start
                if (item.child == kNoTween) {
                    if (!item.fired) {
                        item.fired = true;
                        if (events && !Invoke(index, item.callback)) return;
                    }
                    continue;
                }
                double local = SnapToEnd(std::min(next - item.start, item.span), item.span);
                if (At(item.child).position == local) continue;
                Goto(item.child, local, events);
                if (s.killed) return;
            }
            q.cursor = cursor = next;
            if (cursor >= to) break;
        }
    } else {
        for (;;) {
            double next = to;
            for (const SequenceItem& item : items) {
                double end = item.start + item.span;
                if (item.start < cursor && item.start > next) next = item.start;
                if (end < cursor && end > next) next = end;
            }
            for (std::size_t k = items.size(); k-- > 0;) {
                SequenceItem& item = items[k];
                if (item.child == kNoTween) {
                    if (item.fired && item.start > next) item.fired = false;
                    continue;
                }
                TweenSlot& child = At(item.child);
                double local = std::clamp(next - item.start, 0.0, item.span);
                if (child.position < 0 || child.position <= local) continue;
                Goto(item.child, local, events);
                if (s.killed) return;
            }
            q.cursor = cursor = next;
            if (cursor <= to) break;
        }
    }
}

// --- update (here, so the per-frame calls inline) ------------------------------------------------

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    if (updating_ || callbackDepth_ > 0) {
        Log::Error("Tween: TweenManager::Update called from inside a tween callback; ignored");
        return;
    }
    double scaled = std::isfinite(scaledDelta) ? std::max(0.0f, scaledDelta) : 0.0;
    double unscaled = std::isfinite(unscaledDelta) ? std::max(0.0f, unscaledDelta) : 0.0;
    updating_ = true;
    // Tweens created by callbacks during this update land past `n` and first move next time.
    std::size_t n = active_.size();
    for (std::size_t k = 0; k < n; ++k) {
        std::uint32_t i = active_[k];
        TweenSlot& s = At(i);
        if (s.killed || s.parent != kNoTween || s.paused || s.completed) continue;
        // Tweeners find a dead target when they read or write it (one look-up per frame);
        // sequences have nothing to write and ask.
        if (s.kind == TweenKind::Sequence && !s.target.IsNull() && !Object::IsAlive(s.target))
            s.targetLost = true;
        if (!s.targetLost) {
            double dt = s.updateType == UpdateType::Unscaled ? unscaled : scaled;
            Goto(i, std::max(s.position, 0.0) + dt, true);
            if (s.killed) continue;
        }
        if (s.targetLost) {
            KillSilently(i);
            continue;
        }
        if (s.completed && s.autoKill) Kill(i, false);
    }
    updating_ = false;
    // Killed tweens are all in `released_`, so a frame that killed nothing and nested nothing
    // skips the sweep.
    if (!released_.empty() || nestedInActive_) SweepActive();
}

}  // namespace engine

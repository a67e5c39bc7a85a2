/*
 * Owns the pool of tween records and does what happens to them outside the per-frame update:
 * creating, building sequences, completing and killing. Creation takes a free index, fills the
 * record, lists it in `active_` and returns a handle. Killing makes handles stale at once but only
 * queues the index in `released_`; it becomes free again in a later sweep, so callbacks can kill
 * and create tweens while lists are walked and records are in use. A tween put into a sequence
 * leaves the top-level list and is killed and freed through its parent's items.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenPool.h"

namespace engine {

// Contents:
//   registry of live managers (handles name a manager by serial)
//   pool
//   creation
//   control by handle and by target
// (the update lives with playback, TweenPlayback.cpp)

namespace {

struct Registered {
    std::uint32_t serial;
    TweenManager* manager;
};

// Built on first use, at the latest inside the first manager's constructor, so it outlives a
// manager with static storage.
std::vector<Registered>& Registry() {
    static std::vector<Registered> registry;
    return registry;
}

// Counts from 1, which leaves 0 for handles without a manager. A new manager gets a new serial, so
// handles of a destroyed one do not reach it even at the same address.
std::uint32_t NextSerial() {
    static std::uint32_t next = 0;
    return ++next;
}

float CheckedDuration(float duration) {
    // NaN fails the comparison and infinity fails isfinite, so later arithmetic on the duration
    // starts from a finite value.
    if (duration >= 0 && std::isfinite(duration)) return duration;
    Log::Warning("Tween: duration {} is not a non-negative number; using 0", duration);
    return 0;
}

}  // namespace

// --- registry -----------------------------------------------------------------------------------

TweenManager::TweenManager(Manual) : serial_(NextSerial()) {
    Registry().push_back({serial_, this});
}

TweenManager::TweenManager() : TweenManager(Manual{}) {
    // Without a current runtime no hook is added and the manager is registered only; Update then
    // has to be called by someone else.
    if (!Runtime::HasCurrent()) return;
    runtime_ = &Runtime::Current();
    hook_ = runtime_->AddHook(FramePhase::Tweens,
                              [this] { Update(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
}

TweenManager::~TweenManager() {
    // The hook captures `this` and has to go before the manager does. The runtime is touched only
    // if it is still the current one, because the stored pointer may have outlived it.
    if (runtime_ && Runtime::HasCurrent() && &Runtime::Current() == runtime_) runtime_->RemoveHook(hook_);
    auto& registry = Registry();
    std::erase_if(registry, [this](const Registered& r) { return r.manager == this; });
}

TweenManager* TweenManager::Find(std::uint32_t serial) {
    if (serial == 0) return nullptr;
    for (const Registered& r : Registry())
        if (r.serial == serial) return r.manager;
    return nullptr;
}

// --- pool ---------------------------------------------------------------------------------------

TweenSlot* TweenManager::Resolve(TweenId id) const {
    // The index is checked before At uses it. A killed record is refused even though it is still
    // allocated, and the generation refuses handles to an earlier user of the same index.
    if (id.manager != serial_ || id.index >= Capacity()) return nullptr;
    TweenSlot& s = At(id.index);
    return (s.alive && !s.killed && s.generation == id.generation) ? &s : nullptr;
}

TweenId TweenManager::IdOf(std::uint32_t index) const {
    return {serial_, index, At(index).generation};
}

void TweenManager::Reserve(std::size_t count) {
    // Grows by whole chunks. Each chunk sits behind its own pointer, so growing the list does not
    // move records, and references to slots survive a callback that creates tweens.
    while (Capacity() < count) {
        auto base = static_cast<std::uint32_t>(Capacity());
        chunks_.push_back(std::make_unique<Chunk>());
        // Room for each index in advance lets later releases and creations push onto these lists
        // without allocating.
        free_.reserve(Capacity());
        released_.reserve(Capacity());
        active_.reserve(Capacity());
        // Lowest index on top, so a fresh pool hands out 0, 1, 2...
        for (std::uint32_t i = kChunkSize; i-- > 0;) free_.push_back(base + i);
    }
}

std::uint32_t TweenManager::Allocate() {
    // Reuses killed records before growing the pool. This is allowed only outside updates and
    // callbacks, as the sweep erases from `active_` and clears functions that might be running.
    if (free_.empty() && !updating_ && callbackDepth_ == 0 && !released_.empty()) SweepActive();
    if (free_.empty()) Reserve(Capacity() + kChunkSize);
    std::uint32_t index = free_.back();
    free_.pop_back();
    TweenSlot& s = At(index);
    // Keep the generation and the item list's capacity; everything else starts fresh.
    std::uint32_t generation = s.generation;
    s = TweenSlot{};
    // The generation was raised when the last user was killed; resetting it would make old handles
    // match the new tween.
    s.generation = generation;
    s.alive = true;
    TweenCold& cold = Cold(index);
    // Moved out before the reset and back after it, so a reused sequence record keeps its item
    // buffer.
    std::vector<SequenceItem> items = std::move(cold.items);
    items.clear();
    cold = TweenCold{};
    cold.items = std::move(items);
    s.ease = defaultEase_;
    s.updateType = defaultUpdateType_;
    s.autoKill = defaultAutoKill_;
    return index;
}

void TweenManager::Release(std::uint32_t index) {
    // Only queues the index. Kill and KillSilently queue the root of a tree; its children are
    // found through the items in FlushReleased.
    released_.push_back(index);
}

// Drops killed and nested tweens from the top-level list, then frees the killed records.
void TweenManager::SweepActive() {
    // The killed entries must leave `active_` before their indices are freed, or a reused index
    // could be listed twice.
    std::erase_if(active_, [this](std::uint32_t i) { return At(i).killed || At(i).parent != kNoTween; });
    nestedInActive_ = false;
    FlushReleased();
}

// Frees killed records. Only called when no callback runs and `active_` holds none of them.
void TweenManager::FlushReleased() {
    // The list grows while it is walked, hence the index loop: children are appended behind their
    // parent. If sequence 4 holds tweens 2 and 3, the walk visits 4, 2, 3, and a nested sequence
    // adds its own children in turn.
    for (std::size_t k = 0; k < released_.size(); ++k) {
        TweenSlot& s = At(released_[k]);
        TweenCold& cold = Cold(released_[k]);
        for (SequenceItem& item : cold.items) {
            if (item.child != kNoTween) released_.push_back(item.child);
            item.callback = nullptr;
        }
        cold.items.clear();
        // Dropping the functions now destroys what they captured, instead of holding it until the
        // record is used again.
        cold.getter = nullptr;
        for (auto& fn : cold.callbacks) fn = nullptr;
        s.setter = nullptr;
        s.alive = false;
        free_.push_back(released_[k]);
    }
    released_.clear();
}

// --- creation -----------------------------------------------------------------------------------

Tween TweenManager::CreateNode(Node& node, TweenKind kind, TweenChannel channel, TweenValue to, int channels,
                               std::uint8_t mask, float duration) {
    // Only records the request; the node's value is not read here. The target id ties the tween to
    // the node, so it can be found by target, and Complete can tell when the node is gone.
    std::uint32_t i = Allocate();
    TweenSlot& s = At(i);
    s.kind = kind;
    s.channel = channel;
    s.end = to;
    s.channels = static_cast<std::uint8_t>(channels);
    s.mask = mask;
    s.duration = CheckedDuration(duration);
    s.target = node.Id();
    active_.push_back(i);
    return Tween(IdOf(i));
}

// Like CreateNode, but the value goes through functions and the target is whatever the caller
// passes.
Tween TweenManager::CreateSetter(std::function<TweenValue()> getter,
                                 std::function<void(const TweenValue&)> setter, TweenValue to, int channels,
                                 std::uint8_t mask, float duration, ObjectId target) {
    std::uint32_t i = Allocate();
    TweenSlot& s = At(i);
    s.kind = TweenKind::Value;
    s.channel = TweenChannel::Setter;
    Cold(i).getter = std::move(getter);
    s.setter = std::move(setter);
    s.end = to;
    s.channels = static_cast<std::uint8_t>(channels);
    s.mask = mask;
    s.duration = CheckedDuration(duration);
    s.target = target;
    active_.push_back(i);
    return Tween(IdOf(i));
}

namespace {
constexpr std::uint8_t kXYZ = 0x7;
TweenValue V3(Vector3 v) {
    return TweenValueTraits<Vector3>::To(v);
}
}  // namespace

// One axis of a position; the other two follow whatever else moves the node meanwhile.
Tween TweenManager::CreateAxis(Node& n, TweenChannel channel, int axis, float to, float d) {
    // For axis 1 the mask is binary 010: three channels are carried, but only y is driven by the
    // tween.
    TweenValue v;
    v.v[axis] = to;
    return CreateNode(n, TweenKind::Value, channel, v, 3, static_cast<std::uint8_t>(1u << axis), d);
}

Tween TweenManager::Move(Node& n, Vector3 to, float d) {
    return CreateNode(n, TweenKind::Value, TweenChannel::Position, V3(to), 3, kXYZ, d);
}
Tween TweenManager::MoveX(Node& n, float to, float d) {
    return CreateAxis(n, TweenChannel::Position, 0, to, d);
}
Tween TweenManager::MoveY(Node& n, float to, float d) {
    return CreateAxis(n, TweenChannel::Position, 1, to, d);
}
Tween TweenManager::MoveZ(Node& n, float to, float d) {
    return CreateAxis(n, TweenChannel::Position, 2, to, d);
}
Tween TweenManager::LocalMove(Node& n, Vector3 to, float d) {
    return CreateNode(n, TweenKind::Value, TweenChannel::LocalPosition, V3(to), 3, kXYZ, d);
}
Tween TweenManager::LocalMoveX(Node& n, float to, float d) {
    return CreateAxis(n, TweenChannel::LocalPosition, 0, to, d);
}
Tween TweenManager::LocalMoveY(Node& n, float to, float d) {
    return CreateAxis(n, TweenChannel::LocalPosition, 1, to, d);
}
Tween TweenManager::LocalMoveZ(Node& n, float to, float d) {
    return CreateAxis(n, TweenChannel::LocalPosition, 2, to, d);
}
Tween TweenManager::Rotate(Node& n, Quaternion to, float d) {
    return CreateNode(n, TweenKind::Slerp, TweenChannel::Rotation, TweenValueTraits<Quaternion>::To(to), 4,
                      0xF, d);
}
Tween TweenManager::Rotate(Node& n, Vector3 euler, float d, RotateMode mode) {
    // The Fast mode becomes a quaternion, where 360 degrees equals 0. The other mode keeps the
    // three angles as plain numbers, so the full turn survives.
    if (mode == RotateMode::Fast) return Rotate(n, Quaternion::Euler(euler), d);
    return CreateNode(n, TweenKind::Value, TweenChannel::RotationEuler, V3(euler), 3, kXYZ, d);
}
Tween TweenManager::LocalRotate(Node& n, Quaternion to, float d) {
    return CreateNode(n, TweenKind::Slerp, TweenChannel::LocalRotation, TweenValueTraits<Quaternion>::To(to),
                      4, 0xF, d);
}
Tween TweenManager::LocalRotate(Node& n, Vector3 euler, float d, RotateMode mode) {
    if (mode == RotateMode::Fast) return LocalRotate(n, Quaternion::Euler(euler), d);
    return CreateNode(n, TweenKind::Value, TweenChannel::LocalRotationEuler, V3(euler), 3, kXYZ, d);
}
Tween TweenManager::Scale(Node& n, Vector3 to, float d) {
    return CreateNode(n, TweenKind::Value, TweenChannel::LocalScale, V3(to), 3, kXYZ, d);
}
Tween TweenManager::Scale(Node& n, float uniform, float d) {
    return Scale(n, Vector3{uniform, uniform, uniform}, d);
}

Tween TweenManager::CreatePunch(Node& n, TweenChannel channel, Vector3 punch, float d, int vibrato,
                                float elasticity) {
    // The end value holds the punch vector, not a destination. A rotation needs four channels
    // because its value is a quaternion, although the punch has three components.
    Tween t = CreateNode(n, TweenKind::Punch, channel, V3(punch),
                         channel == TweenChannel::LocalRotation ? 4 : 3, 0xF, d);
    TweenSlot& s = At(t.Id().index);
    // Uses the stored duration, not `d`: CheckedDuration has replaced NaN and infinity, which
    // could not be converted to a segment count.
    Cold(t.Id().index).segments = EffectSegments(vibrato, static_cast<float>(s.duration));
    Cold(t.Id().index).elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return t;
}
Tween TweenManager::PunchPosition(Node& n, Vector3 punch, float d, int vibrato, float elasticity) {
    return CreatePunch(n, TweenChannel::LocalPosition, punch, d, vibrato, elasticity);
}
Tween TweenManager::PunchScale(Node& n, Vector3 punch, float d, int vibrato, float elasticity) {
    return CreatePunch(n, TweenChannel::LocalScale, punch, d, vibrato, elasticity);
}
Tween TweenManager::PunchRotation(Node& n, Vector3 punch, float d, int vibrato, float elasticity) {
    return CreatePunch(n, TweenChannel::LocalRotation, punch, d, vibrato, elasticity);
}

Tween TweenManager::CreateShake(Node& n, TweenChannel channel, float d, Vector3 strength, int vibrato,
                                float randomness, bool fadeOut) {
    Tween t = CreateNode(n, TweenKind::Shake, channel, V3(strength),
                         channel == TweenChannel::LocalRotation ? 4 : 3, 0xF, d);
    TweenSlot& s = At(t.Id().index);
    Cold(t.Id().index).segments = EffectSegments(vibrato, static_cast<float>(s.duration));
    // Each shake draws its own seed, so two shakes with the same settings take different paths,
    // while one shake repeats its path when replayed.
    Cold(t.Id().index)
        .shake.Reset(shakeRandom_.NextUInt(), Cold(t.Id().index).segments, strength, randomness, fadeOut);
    return t;
}
Tween TweenManager::ShakePosition(Node& n, float d, Vector3 strength, int vibrato, float randomness,
                                  bool fadeOut) {
    return CreateShake(n, TweenChannel::LocalPosition, d, strength, vibrato, randomness, fadeOut);
}
Tween TweenManager::ShakePosition(Node& n, float d, float strength, int vibrato, float randomness,
                                  bool fadeOut) {
    return ShakePosition(n, d, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
}
Tween TweenManager::ShakeRotation(Node& n, float d, Vector3 strength, int vibrato, float randomness,
                                  bool fadeOut) {
    return CreateShake(n, TweenChannel::LocalRotation, d, strength, vibrato, randomness, fadeOut);
}
Tween TweenManager::ShakeScale(Node& n, float d, Vector3 strength, int vibrato, float randomness,
                               bool fadeOut) {
    return CreateShake(n, TweenChannel::LocalScale, d, strength, vibrato, randomness, fadeOut);
}

Sequence TweenManager::CreateSequence() {
    std::uint32_t i = Allocate();
    TweenSlot& s = At(i);
    s.kind = TweenKind::Sequence;
    s.channel = TweenChannel::None;
    // Overrides the default ease taken in Allocate, so the timeline runs at an even pace unless
    // SetEase is called on it.
    s.ease = Ease::Linear;
    active_.push_back(i);
    return Sequence(IdOf(i));
}

// --- sequences ----------------------------------------------------------------------------------

bool TweenManager::CanBuild(std::uint32_t seq) const {
    const TweenSlot& s = At(seq);
    if (s.kind != TweenKind::Sequence) {
        Log::Warning("Tween: only a sequence takes tweens, intervals and callbacks");
        return false;
    }
    // A position of 0 or more counts as played, even if the start flag is not set yet.
    if (s.started || s.position >= 0) {
        Log::Warning("Tween: a sequence cannot change once it has started; the addition is ignored");
        return false;
    }
    return true;
}

// Places `child` on the timeline of `seq`. Appending A (1 s), joining B (2 s) and appending C (1
// s) gives starts 0, 0 and 2 and a length of 3. Refusals come before anything is changed and
// return false.
bool TweenManager::AddToSequence(std::uint32_t seq, std::uint32_t child, int where, double at) {
    TweenCold& s = Cold(seq);
    TweenSlot& c = At(child);
    if (!CanBuild(seq)) return false;
    // Climbs from the sequence to its root; meeting the child on the way means it is the sequence
    // itself or contains it. Such a cycle would make LayOut and MarkKilled recurse without end.
    for (std::uint32_t p = seq; p != kNoTween; p = At(p).parent) {
        if (p == child) {
            Log::Warning("Tween: a sequence cannot contain itself");
            return false;
        }
    }
    if (c.parent != kNoTween) {
        Log::Warning("Tween: the tween already belongs to a sequence");
        return false;
    }
    if (c.started || c.position >= 0 || c.startFired) {
        Log::Warning("Tween: a tween that already started cannot join a sequence");
        return false;
    }
    // Has to precede the span below, which must be finite.
    if (c.loops < 0) {
        Log::Warning("Tween: infinite loops inside a sequence play once");
        c.loops = 1;
    }
    double span = c.Total();
    double start = 0;
    switch (where) {
        case 0:
            start = s.buildLength;
            break;  // append
        case 1:
            start = s.lastStart;
            break;  // join
        case 2:
            start = std::max(0.0, at);
            break;
        default:  // prepend
            // Prepending 0.5 s moves each item 0.5 s later and lengthens the timeline by the same
            // amount; the new item then starts at 0.
            for (SequenceItem& item : s.items) item.start += span;
            s.lastStart += span;
            s.buildLength += span;
            break;
    }
    SequenceItem item;
    item.start = start;
    item.span = span;
    item.child = child;
    s.items.push_back(std::move(item));
    // This is where a following Join lands; after a prepend that is 0, beside the prepended tween.
    if (where != 3)
        s.lastStart = start;
    else
        s.lastStart = 0;
    // A joined or inserted tween may end before the current end, so the length grows only if it
    // reaches past it.
    s.buildLength = std::max(s.buildLength, start + span);
    // Kept current after each addition, so this sequence has a usable span when it is itself put
    // into another.
    At(seq).duration = s.buildLength;
    c.parent = seq;
    // Outside an update it can leave the top-level list now (it was created last, most likely).
    if (!updating_ && callbackDepth_ == 0) {
        // Searched from the back. `std::next(it).base()` is the forward iterator to the same
        // element, which erase needs.
        auto it = std::find(active_.rbegin(), active_.rend(), child);
        if (it != active_.rend()) active_.erase(std::next(it).base());
    } else {
        // The list may be in the middle of a walk, so the entry stays; SweepActive removes it by
        // its parent link.
        nestedInActive_ = true;
    }
    return true;
}

void TweenManager::AddCallback(std::uint32_t seq, std::function<void()> fn, int where, double at) {
    TweenCold& s = Cold(seq);
    if (!CanBuild(seq)) return;
    SequenceItem item;
    // The start is the current end for 0, the given time for 2, and 0 otherwise. Unlike a
    // prepended tween, a callback moves no other item, and `lastStart` stays, so a later Join
    // still lines up with the last tween.
    item.start = where == 0 ? s.buildLength : where == 2 ? std::max(0.0, at) : 0.0;
    item.callback = std::move(fn);
    s.buildLength = std::max(s.buildLength, item.start);
    At(seq).duration = s.buildLength;
    s.items.push_back(std::move(item));
}

void TweenManager::AddInterval(std::uint32_t seq, double seconds, bool prepend) {
    TweenCold& s = Cold(seq);
    if (!CanBuild(seq)) return;
    // Turns negative values into 0, and NaN as well, because the comparison inside max is false
    // for it.
    seconds = std::max(0.0, seconds);
    if (prepend) {
        for (SequenceItem& item : s.items) item.start += seconds;
        s.lastStart += seconds;
    }
    // An interval stores no item, only length: after 2 s of tweens an interval of 0.5 makes the
    // next Append start at 2.5.
    s.buildLength += seconds;
    At(seq).duration = s.buildLength;
}

// Final timeline, at the sequence's start: nested tweens may have changed their delay or loops
// since they were added, and items are ordered by start (stable) for the sweep in Drive.
void TweenManager::LayOut(std::uint32_t seq) {
    TweenCold& s = Cold(seq);
    // Starts are not recomputed. If A (1 s at 0) is set to 3 loops after B (1 s) was appended at
    // 1, B still starts at 1 and the length becomes 3. Starting from the built length keeps
    // trailing intervals.
    double length = s.buildLength;
    for (SequenceItem& item : s.items) {
        if (item.child == kNoTween) continue;
        TweenSlot& c = At(item.child);
        // Inner sequences come first, because their own length has to be final before it is used
        // as a span.
        if (c.kind == TweenKind::Sequence && !c.started) LayOut(item.child);
        item.span = c.Total();
        length = std::max(length, item.start + item.span);
    }
    // Insertion sort: stable, allocation-free, and the lists are short.
    for (std::size_t k = 1; k < s.items.size(); ++k)
        for (std::size_t j = k; j > 0 && s.items[j - 1].start > s.items[j].start; --j)
            std::swap(s.items[j - 1], s.items[j]);
    At(seq).duration = length;
}

// --- control --------------------------------------------------------------------------------------

bool TweenManager::Invoke(std::uint32_t index, std::function<void()>& fn) {
    // Runs user code, which may kill this very tween. The result says whether the tween survived,
    // and callers stop when it did not.
    if (fn) {
        // Records killed meanwhile stay allocated until the depth is back to 0 (see Release).
        struct Depth {
            // A scope object lowers the count even if the callback throws; a count stuck above 0
            // would keep Allocate from sweeping.
            int& d;
            explicit Depth(int& x) : d(x) { ++d; }
            ~Depth() { --d; }
        } depth(callbackDepth_);
        fn();
    }
    return !At(index).killed;
}

// Invalidates a whole tree without running user code. Raising the generation outdates existing
// handles, while the killed flag keeps the record out of use until it is freed.
void TweenManager::MarkKilled(std::uint32_t index) {
    TweenSlot& s = At(index);
    s.killed = true;
    ++s.generation;
    for (SequenceItem& item : Cold(index).items)
        if (item.child != kNoTween) MarkKilled(item.child);
}

void TweenManager::FireKilled(std::uint32_t index) {
    for (SequenceItem& item : Cold(index).items)
        if (item.child != kNoTween) FireKilled(item.child);
    Fire(index, TweenCallback::Kill);
}

void TweenManager::Kill(std::uint32_t index, bool complete) {
    TweenSlot& s = At(index);
    if (!s.alive || s.killed) return;
    // Runs the tween to its end first, with auto-kill held off so that the rest of this method
    // does the killing.
    if (complete && !s.completed) {
        bool autoKill = s.autoKill;
        s.autoKill = false;  // this call does the killing, after OnComplete
        Complete(index);
        s.autoKill = autoKill;
        // A callback, or the dead-target check in Complete, may have killed it already; going on
        // would queue the index twice.
        if (s.killed) return;
    }
    // Every handle of the tree reads invalid before the first OnKill runs; children fire first.
    MarkKilled(index);
    FireKilled(index);
    Release(index);
}

// The way out for tweens whose target is gone: no OnKill runs for the tween or its children.
void TweenManager::KillSilently(std::uint32_t index) {
    TweenSlot& s = At(index);
    if (!s.alive || s.killed) return;
    MarkKilled(index);
    Release(index);
}

void TweenManager::Complete(std::uint32_t index) {
    TweenSlot& s = At(index);
    if (!s.alive || s.killed || s.completed) return;
    // A busy tween only notes the request, so the jump does not run inside work already under way
    // on it.
    if (s.busy) {
        s.pendingComplete = true;
        return;
    }
    // A target id that was set but no longer names a live object means there is nothing left to
    // write to.
    if (!s.target.IsNull() && !Object::IsAlive(s.target)) {
        KillSilently(index);
        return;
    }
    // An unstarted sequence has no final timeline yet, so its total could miss delays or loops
    // changed on its children.
    if (s.kind == TweenKind::Sequence && !s.started) LayOut(index);
    double end = s.Total();
    if (s.loops < 0) {
        // The end of the loop it is in.
        double played = std::max(0.0, s.position - s.delay);
        // With delay 0.5, duration 2 and position 3.5, 3 s were played, 1.5 rounds up to 2 loops,
        // and the end is 4.5. A tween still in its delay counts as in its first loop.
        double loopsDone = s.duration > 0 ? std::max(1.0, std::ceil(played / s.duration)) : 1.0;
        end = s.delay + loopsDone * s.duration;
    }
    Goto(index, end, true);
    if (s.killed) return;
    // An infinite tween has no last loop, so if the jump did not mark it complete, that and
    // OnComplete are handled here. A callback that kills the tween ends the method.
    if (s.loops < 0 && !s.completed) {
        s.completed = true;
        if (!Fire(index, TweenCallback::Complete)) return;
    }
    // A nested tween is left alone; it is released together with its sequence.
    if (s.completed && s.autoKill && s.parent == kNoTween) Kill(index, false);
}

void TweenManager::Restart(std::uint32_t index) {
    TweenSlot& s = At(index);
    if (!s.alive || s.killed) return;
    // Deferred like Complete, so a callback can restart its own tween.
    if (s.busy) {
        s.pendingRestart = true;
        return;
    }
    Rewind(index);
    // Clears a pause, so a restarted tween also plays.
    s.paused = false;
}

// Swaps the direction: the given value, or the old end value, becomes the start, and the target's
// current value becomes the end.
void TweenManager::From(std::uint32_t index, const TweenValue* value) {
    TweenSlot& s = At(index);
    if (s.kind != TweenKind::Value && s.kind != TweenKind::Slerp) {
        Log::Warning("Tween: From applies to value and rotation tweens only");
        return;
    }
    if (s.started) {
        Log::Warning("Tween: From must be set before the tween starts");
        return;
    }
    TweenValue current;
    // If the current value cannot be read, the tween is left as it was.
    if (!ReadCurrent(index, current)) return;
    TweenValue from = value ? *value : s.end;
    if (s.kind == TweenKind::Slerp) {
        // A given value is Euler degrees; the end input is a quaternion already.
        Quaternion q = value ? Quaternion::Euler(TweenValueTraits<Vector3>::From(from))
                             : TweenValueTraits<Quaternion>::From(from);
        if (s.relative) q = TweenValueTraits<Quaternion>::From(current) * q;
        from = TweenValueTraits<Quaternion>::To(q);
    } else {
        // Undriven channels take the current value, so the write below leaves them in place.
        // Relative adds the offset: at x = 3, a value of 2 starts at 5 and plays to 3.
        for (int c = 0; c < s.channels; ++c) {
            if (!(s.mask & (1u << c)))
                from.v[c] = current.v[c];
            else if (s.relative)
                from.v[c] += current.v[c];
        }
    }
    s.start = from;
    s.end = current;
    s.started = true;  // values are fixed now; the start is not read again
    Write(index, s, from);
}

int TweenManager::KillTweensOf(ObjectId target, bool complete) {
    if (target.IsNull()) return 0;
    int count = 0;
    // The count is taken first and entries are read by index: callbacks may append tweens and move
    // the list's storage. Such new tweens are not visited, and the list does not shrink while a
    // callback runs.
    std::size_t n = active_.size();
    for (std::size_t k = 0; k < n; ++k) {
        std::uint32_t i = active_[k];
        TweenSlot& s = At(i);
        // Nested tweens are skipped, so a sequence is matched by its own target and not by those
        // of its children.
        if (s.killed || s.parent != kNoTween || !(s.target == target)) continue;
        Kill(i, complete);
        ++count;
    }
    return count;
}

int TweenManager::CompleteTweensOf(ObjectId target) {
    if (target.IsNull()) return 0;
    int count = 0;
    std::size_t n = active_.size();
    for (std::size_t k = 0; k < n; ++k) {
        std::uint32_t i = active_[k];
        TweenSlot& s = At(i);
        // Tweens kept at their end with auto-kill off are neither completed again nor counted.
        if (s.killed || s.parent != kNoTween || s.completed || !(s.target == target)) continue;
        Complete(i);
        ++count;
    }
    return count;
}

bool TweenManager::IsTweening(ObjectId target) const {
    for (std::uint32_t i : active_) {
        const TweenSlot& s = At(i);
        // A paused tween still counts, since the pause flag is not tested.
        if (!s.killed && s.parent == kNoTween && !s.completed && s.target == target) return true;
    }
    return false;
}

int TweenManager::KillAll(bool complete) {
    int count = 0;
    // Tweens created by callbacks during this loop lie beyond `n` and stay alive.
    std::size_t n = active_.size();
    for (std::size_t k = 0; k < n; ++k) {
        std::uint32_t i = active_[k];
        TweenSlot& s = At(i);
        if (s.killed || s.parent != kNoTween) continue;
        Kill(i, complete);
        ++count;
    }
    return count;
}

}  // namespace engine

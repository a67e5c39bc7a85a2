/*
 * Turns a handle's three numbers into a manager and a slot on every call, then either edits the
 * slot directly (pause flag, ease, delay, loops) or forwards to the manager for work that runs
 * callbacks or changes the pool. Nothing found is kept between calls, because a callback may kill
 * a tween in the meantime. Queries and playback calls are silent on a dead handle, while option
 * setters and sequence builders log a warning. Playback calls also refuse a tween nested in a
 * sequence, since its sequence drives it.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenPool.h"

// The handles' side of TweenManager: each call finds the manager and the live record, and does
// nothing when the tween is gone (normal: "kill it if it still runs").

namespace engine {

namespace {

// Good only within the call that looked it up: once the tween is killed, a later sweep can hand
// the slot to another tween.
struct Found {
    TweenManager* manager = nullptr;
    TweenSlot* slot = nullptr;
    explicit operator bool() const { return slot != nullptr; }
};

}  // namespace

// Friends of TweenManager reach its records through this one accessor.
struct TweenAccess {
    // The serial picks a live manager, or none if it was destroyed; Resolve then checks index and
    // generation. A handle that outlived either one gets an empty result.
    static Found Find(TweenId id) {
        TweenManager* m = TweenManager::Find(id.manager);
        if (!m) return {};
        return {m, m->Resolve(id)};
    }
    // For option setters: a dead handle there is a mistake worth a log line.
    static Found FindForOptions(TweenId id, const char* what) {
        Found f = Find(id);
        if (!f) Log::Warning("Tween: {} on a tween that is no longer active; ignored", what);
        return f;
    }
    // Reads the slot without a test, so callers check `f` first. True means the call must be
    // dropped.
    static bool Nested(const Found& f, const char* what) {
        if (f.slot->parent == kNoTween) return false;
        Log::Warning("Tween: {} on a tween inside a sequence; control the sequence instead", what);
        return true;
    }
    // Climbs the parent links to the top-level tween. The climb ends because AddToSequence refuses
    // cycles.
    static const TweenSlot& Root(const Found& f) {
        const TweenSlot* s = f.slot;
        while (s->parent != kNoTween) s = &f.manager->At(s->parent);
        return *s;
    }
    static TweenCold& Cold(const Found& f, TweenId id) { return f.manager->Cold(id.index); }
    static void Kill(const Found& f, TweenId id, bool complete) { f.manager->Kill(id.index, complete); }
    static void Complete(const Found& f, TweenId id) { f.manager->Complete(id.index); }
    static void Restart(const Found& f, TweenId id) { f.manager->Restart(id.index); }
    static void From(const Found& f, TweenId id, const TweenValue* v) { f.manager->From(id.index, v); }
    // Looks the child up in the sequence's manager, which relies on AddTween having compared the
    // two manager serials before.
    static bool Add(const Found& seq, TweenId seqId, TweenId child, int where, double at) {
        TweenSlot* c = seq.manager->Resolve(child);
        if (!c) {
            Log::Warning("Tween: adding a tween that is no longer active to a sequence; ignored");
            return false;
        }
        return seq.manager->AddToSequence(seqId.index, child.index, where, at);
    }
    static void Callback(const Found& seq, TweenId id, std::function<void()> fn, int where, double at) {
        seq.manager->AddCallback(id.index, std::move(fn), where, at);
    }
    static void Interval(const Found& seq, TweenId id, double seconds, bool prepend) {
        seq.manager->AddInterval(id.index, seconds, prepend);
    }
};

bool BasicTween::IsActive() const {
    return static_cast<bool>(TweenAccess::Find(id_));
}

bool BasicTween::IsPlaying() const {
    Found f = TweenAccess::Find(id_);
    if (!f) return false;
    // A nested tween follows its outermost sequence: pausing that sequence makes the child report
    // false although the child's own flag is untouched.
    const TweenSlot& root = TweenAccess::Root(f);
    return !root.paused && !root.completed && !f.slot->completed;
}

bool BasicTween::IsComplete() const {
    Found f = TweenAccess::Find(id_);
    return f && f.slot->completed;
}

float BasicTween::Duration(bool includeLoops) const {
    Found f = TweenAccess::Find(id_);
    if (!f) return 0;
    // One loop of 0.5 s with 3 loops gives 0.5 without loops and 1.5 with them; a negative loop
    // count gives infinity. For a sequence the value still grows while it is being built.
    if (!includeLoops) return static_cast<float>(f.slot->duration);
    if (f.slot->loops < 0) return std::numeric_limits<float>::infinity();
    return static_cast<float>(f.slot->duration * std::max(f.slot->loops, 1));
}

float BasicTween::Elapsed(bool includeLoops) const {
    Found f = TweenAccess::Find(id_);
    if (!f) return 0;
    // The position also counts the delay, so during the delay the difference is negative and reads
    // as 0.
    double played = std::max(0.0, f.slot->position - f.slot->delay);
    // Takes off the finished loops: position 2.5, delay 0.5, duration 0.8 and 2 completed loops
    // give 2.0 - 1.6 = 0.4.
    if (!includeLoops && f.slot->duration > 0)
        played = std::clamp(played - f.slot->completedLoops * f.slot->duration, 0.0, f.slot->duration);
    return static_cast<float>(played);
}

int BasicTween::CompletedLoops() const {
    Found f = TweenAccess::Find(id_);
    return f ? f.slot->completedLoops : 0;
}

void BasicTween::Kill(bool complete) const {
    Found f = TweenAccess::Find(id_);
    // A nested record is still listed in its parent's items; releasing it alone would let its
    // index be reused while the parent refers to it.
    if (f && !TweenAccess::Nested(f, "Kill")) TweenAccess::Kill(f, id_, complete);
}

void BasicTween::Complete() const {
    Found f = TweenAccess::Find(id_);
    if (f && !TweenAccess::Nested(f, "Complete")) TweenAccess::Complete(f, id_);
}

void BasicTween::Restart() const {
    Found f = TweenAccess::Find(id_);
    if (f && !TweenAccess::Nested(f, "Restart")) TweenAccess::Restart(f, id_);
}

void BasicTween::Pause() const {
    Found f = TweenAccess::Find(id_);
    // Only the flag changes; the position stays, so Play goes on from the same point.
    if (f && !TweenAccess::Nested(f, "Pause")) f.slot->paused = true;
}

void BasicTween::Play() const {
    Found f = TweenAccess::Find(id_);
    if (f && !TweenAccess::Nested(f, "Play")) f.slot->paused = false;
}

void BasicTween::SetEaseImpl(Ease ease) const {
    // Count and anything above it name no curve and fall back to Linear.
    if (Found f = TweenAccess::FindForOptions(id_, "SetEase"))
        f.slot->ease = ease < Ease::Count ? ease : Ease::Linear;
}

void BasicTween::SetDelayImpl(float seconds) const {
    Found f = TweenAccess::FindForOptions(id_, "SetDelay");
    if (!f) return;
    // Written as a negated comparison so that NaN is caught along with negative values; the second
    // test catches infinity.
    if (!(seconds >= 0) || !std::isfinite(seconds)) {
        Log::Warning("Tween: delay {} is not a non-negative number; using 0", seconds);
        seconds = 0;
    }
    f.slot->delay = seconds;
}

void BasicTween::SetLoopsImpl(int loops, LoopType type) const {
    Found f = TweenAccess::FindForOptions(id_, "SetLoops");
    if (!f) return;
    // After this line the count is either -1 (forever) or at least 1.
    if (loops == 0 || loops < -1) loops = 1;
    // A parent's timeline needs a finite span for each child. This covers loops set after the
    // tween was added; AddToSequence covers those set before.
    if (loops < 0 && f.slot->parent != kNoTween) {
        Log::Warning("Tween: infinite loops inside a sequence play once");
        loops = 1;
    }
    // Sequences are exempt because their duration may still be 0 here and grow as items are added.
    if (loops < 0 && f.slot->kind != TweenKind::Sequence && f.slot->duration <= 0) {
        Log::Warning("Tween: a tween without duration cannot loop forever; it plays once");
        loops = 1;
    }
    f.slot->loops = loops;
    f.slot->loopType = type;
}

void BasicTween::SetUpdateImpl(UpdateType type) const {
    if (Found f = TweenAccess::FindForOptions(id_, "SetUpdate")) f.slot->updateType = type;
}

void BasicTween::SetRelativeImpl(bool relative) const {
    Found f = TweenAccess::FindForOptions(id_, "SetRelative");
    if (!f) return;
    // From also marks a tween as started, after using the relative flag, so SetRelative has to
    // come before From in a chain.
    if (f.slot->started) {
        Log::Warning("Tween: SetRelative after the tween started; ignored");
        return;
    }
    f.slot->relative = relative;
}

void BasicTween::SetAutoKillImpl(bool autoKill) const {
    if (Found f = TweenAccess::FindForOptions(id_, "SetAutoKill")) f.slot->autoKill = autoKill;
}

void BasicTween::SetTargetImpl(ObjectId target) const {
    if (Found f = TweenAccess::FindForOptions(id_, "SetTarget")) f.slot->target = target;
}

void BasicTween::SetCallbackImpl(Callback which, std::function<void()> fn) const {
    Found f = TweenAccess::FindForOptions(id_, "a callback setter");
    if (!f) return;
    auto bit = static_cast<int>(which);  // Callback and TweenCallback list the same events in order
    // The bit mask in the slot mirrors which functions in the cold record are set. Both must
    // change together; an empty function clears its bit and removes the callback.
    if (fn)
        f.slot->callbacks |= static_cast<std::uint8_t>(1u << bit);
    else
        f.slot->callbacks &= static_cast<std::uint8_t>(~(1u << bit));
    TweenAccess::Cold(f, id_).callbacks[bit] = std::move(fn);
}

// --- Tween ----------------------------------------------------------------------------------------

Tween& Tween::From() {
    if (Found f = TweenAccess::FindForOptions(id_, "From")) TweenAccess::From(f, id_, nullptr);
    return *this;
}

namespace {
// Shared by the typed overloads: packs the value into a TweenValue, so the manager needs a single
// From for all of them.
template <class V>
void FromValue(TweenId id, V value) {
    Found f = TweenAccess::FindForOptions(id, "From");
    if (!f) return;
    // A local is enough here, because the manager copies the value before From returns.
    TweenValue v = TweenValueTraits<V>::To(value);
    TweenAccess::From(f, id, &v);
}
}  // namespace

Tween& Tween::From(float value) {
    return FromValue(id_, value), *this;
}
Tween& Tween::From(Vector2 value) {
    return FromValue(id_, value), *this;
}
Tween& Tween::From(Vector3 value) {
    return FromValue(id_, value), *this;
}
Tween& Tween::From(Color value) {
    return FromValue(id_, value), *this;
}

// --- Sequence -------------------------------------------------------------------------------------

bool Sequence::AddTween(const BasicTween& tween, int where, float atSeconds) {
    // `where` is the code AddToSequence switches on: 0 append, 1 join, 2 insert at `atSeconds`, 3
    // prepend. The time is used by insert alone.
    Found f = TweenAccess::FindForOptions(id_, "Adding to a sequence");
    if (!f) return false;
    // Child links are plain indices into one manager's pool, so an index from another manager
    // would name an unrelated tween.
    if (tween.Id().manager != id_.manager) {
        Log::Warning("Tween: a sequence takes tweens of its own manager only");
        return false;
    }
    return TweenAccess::Add(f, id_, tween.Id(), where, atSeconds);
}

Sequence& Sequence::Append(const BasicTween& t) {
    return AddTween(t, 0, 0), *this;
}
Sequence& Sequence::Join(const BasicTween& t) {
    return AddTween(t, 1, 0), *this;
}
Sequence& Sequence::Insert(float at, const BasicTween& t) {
    return AddTween(t, 2, at), *this;
}
Sequence& Sequence::Prepend(const BasicTween& t) {
    return AddTween(t, 3, 0), *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (Found f = TweenAccess::FindForOptions(id_, "AppendInterval"))
        TweenAccess::Interval(f, id_, seconds, false);
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    if (Found f = TweenAccess::FindForOptions(id_, "PrependInterval"))
        TweenAccess::Interval(f, id_, seconds, true);
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (Found f = TweenAccess::FindForOptions(id_, "AppendCallback"))
        TweenAccess::Callback(f, id_, std::move(fn), 0, 0);
    return *this;
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    if (Found f = TweenAccess::FindForOptions(id_, "InsertCallback"))
        TweenAccess::Callback(f, id_, std::move(fn), 2, at);
    return *this;
}
Sequence& Sequence::PrependCallback(std::function<void()> fn) {
    // Callback codes differ from the tween codes: 0 append, 2 insert, and 1 here for the start of
    // the timeline.
    if (Found f = TweenAccess::FindForOptions(id_, "PrependCallback"))
        TweenAccess::Callback(f, id_, std::move(fn), 1, 0);
    return *this;
}

}  // namespace engine

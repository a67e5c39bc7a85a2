#pragma once
// Handles to tweens and sequences. A handle is a value {manager, index, generation}; it reads as
// inactive once its tween is gone (completed with auto-kill, killed, or its target destroyed), and
// every call on an inactive handle is a no-op, so keeping one around is always safe.
//
// Create tweens through TweenManager (Tweens() for the running game); options chain:
//   Tweens().LocalMove(node, {0, 1, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
// Options set after the tween started take effect from the next update.
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/runtime/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

struct TweenId {
    std::uint32_t manager = 0;  // 0: no manager, never valid
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    constexpr bool operator==(const TweenId&) const = default;
};

// How a tween with several loops repeats: from the start, back and forth, or on from where it ended.
enum class LoopType : std::uint8_t { Restart, Yoyo, Incremental };
// Scaled follows the game's time scale; Unscaled runs on real frame time (keeps going at scale 0).
enum class UpdateType : std::uint8_t { Scaled, Unscaled };
// Fast turns the short way to the target rotation; FastBeyond360 tweens the Euler angles themselves,
// so 360 degrees is a full turn instead of none.
enum class RotateMode : std::uint8_t { Fast, FastBeyond360 };

// Operations every handle has. Nested tweens (owned by a sequence) follow their sequence: playback
// calls on them are refused with a log line.
class BasicTween {
public:
    BasicTween() = default;
    explicit BasicTween(TweenId id) : id_(id) {}

    TweenId Id() const { return id_; }
    // Alive: not yet completed-and-killed, killed, or lost with its target.
    bool IsActive() const;
    // Active, not paused and not complete.
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds, delay excluded; with loops: all loops (infinite: a huge value), else one loop.
    float Duration(bool includeLoops = true) const;
    // Seconds played since the start, delay excluded.
    float Elapsed(bool includeLoops = true) const;
    // Completed loops so far.
    int CompletedLoops() const;

    // Stops the tween where it is (or at its end when `complete`), fires OnKill, frees the handle.
    void Kill(bool complete = false) const;
    // Jumps to the end (firing what lies between), then is killed unless auto-kill is off.
    // Infinite loops end at the end of the current loop.
    void Complete() const;
    // Back to the start values (delay included) and playing.
    void Restart() const;
    void Pause() const;
    void Play() const;

    explicit operator bool() const { return IsActive(); }
    bool operator==(const BasicTween& o) const { return id_ == o.id_; }

protected:
    void SetEaseImpl(Ease ease) const;
    void SetDelayImpl(float seconds) const;
    void SetLoopsImpl(int loops, LoopType type) const;
    void SetUpdateImpl(UpdateType type) const;
    void SetRelativeImpl(bool relative) const;
    void SetAutoKillImpl(bool autoKill) const;
    void SetTargetImpl(ObjectId target) const;
    enum class Callback { Start, Update, StepComplete, Complete, Kill };
    void SetCallbackImpl(Callback which, std::function<void()> fn) const;

    TweenId id_;
};

// Chainable options, returning the concrete handle type.
template <class Self>
class TweenOptions : public BasicTween {
public:
    using BasicTween::BasicTween;

    Self& SetEase(Ease ease) { return SetEaseImpl(ease), self(); }
    // Content spelling ("OutBack"); throws ArgumentError for an unknown name.
    Self& SetEase(std::string_view name) { return SetEaseImpl(ParseEase(name)), self(); }
    // Seconds before the first loop starts (start values are read when it ends).
    Self& SetDelay(float seconds) { return SetDelayImpl(seconds), self(); }
    // -1 loops forever (not allowed inside a sequence: played once there, with a warning).
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) { return SetLoopsImpl(loops, type), self(); }
    Self& SetUpdate(UpdateType type) { return SetUpdateImpl(type), self(); }
    Self& SetUpdate(bool unscaled) {
        return SetUpdateImpl(unscaled ? UpdateType::Unscaled : UpdateType::Scaled), self();
    }
    // The end value is an offset from the start value (rotation: applied after it).
    Self& SetRelative(bool relative = true) { return SetRelativeImpl(relative), self(); }
    // With auto-kill off a completed tween stays (paused at its end) until killed; Restart replays it.
    Self& SetAutoKill(bool autoKill) { return SetAutoKillImpl(autoKill), self(); }
    // Ties the tween's life to `target`: killed without callbacks once it is destroyed, and found by
    // TweenManager::KillTweensOf. Tweens of a node or bound object get their target already.
    Self& SetTarget(const Object& target) { return SetTargetImpl(target.Id()), self(); }
    Self& SetTarget(ObjectId target) { return SetTargetImpl(target), self(); }

    // Fired once, when the tween first starts playing (after its delay).
    Self& OnStart(std::function<void()> fn) {
        return SetCallbackImpl(Callback::Start, std::move(fn)), self();
    }
    // After every update that moved the tween.
    Self& OnUpdate(std::function<void()> fn) {
        return SetCallbackImpl(Callback::Update, std::move(fn)), self();
    }
    // At the end of every loop.
    Self& OnStepComplete(std::function<void()> fn) {
        return SetCallbackImpl(Callback::StepComplete, std::move(fn)), self();
    }
    // When the last loop ends (inside a looping sequence: every time the sequence passes its end).
    Self& OnComplete(std::function<void()> fn) {
        return SetCallbackImpl(Callback::Complete, std::move(fn)), self();
    }
    // When the tween is killed, also right after it completed with auto-kill. Not fired when it dies
    // with its target, since the callback would most likely touch the dead object.
    Self& OnKill(std::function<void()> fn) { return SetCallbackImpl(Callback::Kill, std::move(fn)), self(); }

private:
    Self& self() { return static_cast<Self&>(*this); }
};

// A single value tween (node transform, punch, shake, or a value through a setter).
class Tween : public TweenOptions<Tween> {
public:
    using TweenOptions<Tween>::TweenOptions;

    // Plays from the end value to the current one; the target jumps to the end value at once.
    Tween& From();
    // Plays from `value` (an offset from the current value when relative) to the current value.
    Tween& From(float value);
    Tween& From(Vector2 value);
    Tween& From(Vector3 value);
    Tween& From(Color value);
};

// A timeline of tweens, intervals and callbacks; it owns the tweens put into it. Build it before
// its first update: additions to a sequence that already started are refused with a log line.
class Sequence : public TweenOptions<Sequence> {
public:
    using TweenOptions<Sequence>::TweenOptions;

    // At the end of the timeline.
    Sequence& Append(const BasicTween& tween);
    // At the same time as the last appended, joined or inserted tween.
    Sequence& Join(const BasicTween& tween);
    // At `atSeconds` from the start of the timeline.
    Sequence& Insert(float atSeconds, const BasicTween& tween);
    // At the start, moving everything else later by its duration.
    Sequence& Prepend(const BasicTween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
    Sequence& PrependCallback(std::function<void()> fn);

private:
    bool AddTween(const BasicTween& tween, int where, float atSeconds);
};

}  // namespace engine

#pragma once
// Creates, owns and updates every tween of a run. The runtime's instance (Tweens()) updates in the
// frame's Tweens phase with Time::DeltaTime (or Time::UnscaledDeltaTime for unscaled tweens); a
// manual one is stepped by its owner through Update (tests, tools).
//
// Tweens are pooled records referred to by handles (Tween.h); after warm-up an update allocates
// nothing. Tweens update in creation order; a tween created during the update (in a callback)
// first moves in the next one. A tween whose target object was destroyed is killed without
// callbacks at its next update; inside a sequence it just stops touching the target.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

namespace engine {

class Node;
struct TweenSlot;
struct TweenCold;
enum class TweenCallback : std::uint8_t;
enum class TweenKind : std::uint8_t;
enum class TweenChannel : std::uint8_t;

class TweenManager final : public RuntimeService {
public:
    static constexpr ServiceOrder kServiceOrder = ServiceOrder::Tweens;  // see Runtime.h
    // The runtime's service: hooks itself into FramePhase::Tweens of Runtime::Current().
    TweenManager();
    struct Manual {};
    // Stepped by its owner through Update only.
    explicit TweenManager(Manual);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances every playing top-level tween by the delta of its update type (seconds).
    void Update(float scaledDelta, float unscaledDelta);

    // --- Node transforms; the node is the tween's target -------------------------------------
    Tween Move(Node& node, Vector3 to, float duration);
    Tween MoveX(Node& node, float to, float duration);
    Tween MoveY(Node& node, float to, float duration);
    Tween MoveZ(Node& node, float to, float duration);
    Tween LocalMove(Node& node, Vector3 to, float duration);
    Tween LocalMoveX(Node& node, float to, float duration);
    Tween LocalMoveY(Node& node, float to, float duration);
    Tween LocalMoveZ(Node& node, float to, float duration);
    Tween Rotate(Node& node, Quaternion to, float duration);
    Tween Rotate(Node& node, Vector3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
    Tween LocalRotate(Node& node, Quaternion to, float duration);
    Tween LocalRotate(Node& node, Vector3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
    Tween Scale(Node& node, Vector3 to, float duration);
    Tween Scale(Node& node, float uniform, float duration);

    // Punches swing the local value out along `punch` and back to rest; `vibrato` vibrations per
    // second, `elasticity` 0..1 how far each swing goes back past rest. Rotation punches in degrees.
    Tween PunchPosition(Node& node, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
    Tween PunchScale(Node& node, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
    Tween PunchRotation(Node& node, Vector3 punchDegrees, float duration, int vibrato = 10,
                        float elasticity = 1);
    // Shakes jitter the local value around rest by up to `strength` per axis; `randomness` in degrees
    // (0..180) is how far each jolt may turn from straight back. Each shake takes its seed from the
    // manager's own generator (kDefaultShakeSeed unless SetShakeSeed), so a run shakes the same
    // way whatever else drew random numbers before it.
    Tween ShakePosition(Node& node, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                        bool fadeOut = true);
    static constexpr std::uint64_t kDefaultShakeSeed = 0x5aa6e5eedull;
    void SetShakeSeed(std::uint64_t seed) { shakeRandom_.Seed(seed); }
    Tween ShakePosition(Node& node, float duration, float strength = 1, int vibrato = 10,
                        float randomness = 90, bool fadeOut = true);
    Tween ShakeRotation(Node& node, float duration, Vector3 strengthDegrees, int vibrato = 10,
                        float randomness = 90, bool fadeOut = true);
    Tween ShakeScale(Node& node, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                     bool fadeOut = true);

    // --- Any value through a getter and a setter ------------------------------------------------
    // No target: nothing kills it but its owner (SetTarget ties it to an object). The value type
    // is the getter's: float, Vector2, Vector3 or Color.
    //   Tweens().To(&Time::TimeScale, &Time::SetTimeScale, 0.0f, 0.35f);
    template <class Get, class Set>
    Tween To(Get getter, Set setter, std::decay_t<std::invoke_result_t<Get&>> to, float duration) {
        using V = std::decay_t<std::invoke_result_t<Get&>>;
        static_assert(TweenableValue<V>, "tweens carry float, Vector2, Vector3 or Color");
        using T = TweenValueTraits<V>;
        return CreateSetter(
            [g = std::move(getter)]() mutable { return T::To(std::invoke(g)); },
            [s = std::move(setter)](const TweenValue& v) mutable { std::invoke(s, T::From(v)); }, T::To(to),
            T::kChannels, 0xF, duration, ObjectId{});
    }
    // Tweens only the alpha of a colour (image colour, text colour, material colour fades).
    template <class Get, class Set>
    Tween ToAlpha(Get getter, Set setter, float alpha, float duration) {
        using T = TweenValueTraits<Color>;
        return CreateSetter(
            [g = std::move(getter)]() mutable { return T::To(std::invoke(g)); },
            [s = std::move(setter)](const TweenValue& v) mutable { std::invoke(s, T::From(v)); },
            T::To(Color(0, 0, 0, alpha)), T::kChannels, 0x8, duration, ObjectId{});
    }

    // A property of an Object through its member getter and setter; the object is the target, so
    // the setter is never called once it is gone. One line for UI and render code, for example
    //   Tweens().Property(group, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha, 1.0f, 0.3f);
    template <class O, class Get, class Set>
    Tween Property(O& object, Get get, Set set, std::decay_t<std::invoke_result_t<Get, const O&>> to,
                   float duration) {
        static_assert(std::is_base_of_v<Object, O>,
                      "the object must be an engine::Object (it is the target)");
        using V = std::decay_t<std::invoke_result_t<Get, const O&>>;
        using T = TweenValueTraits<V>;
        O* p = &object;
        return CreateSetter([p, get] { return T::To(std::invoke(get, *p)); },
                            [p, set](const TweenValue& v) { std::invoke(set, *p, T::From(v)); }, T::To(to),
                            T::kChannels, 0xF, duration, object.Id());
    }
    // The alpha of an Object's colour property.
    template <class O, class Get, class Set>
    Tween Fade(O& object, Get get, Set set, float alpha, float duration) {
        static_assert(std::is_base_of_v<Object, O>,
                      "the object must be an engine::Object (it is the target)");
        using T = TweenValueTraits<Color>;
        O* p = &object;
        return CreateSetter([p, get] { return T::To(std::invoke(get, *p)); },
                            [p, set](const TweenValue& v) { std::invoke(set, *p, T::From(v)); },
                            T::To(Color(0, 0, 0, alpha)), T::kChannels, 0x8, duration, object.Id());
    }

    // An empty sequence (see Tween.h).
    Sequence CreateSequence();

    // --- Control by target -----------------------------------------------------------------------
    // Kills (or completes, then kills) the top-level tweens whose target is `target`; returns how many.
    int KillTweensOf(ObjectId target, bool complete = false);
    int KillTweensOf(const Object& target, bool complete = false) {
        return KillTweensOf(target.Id(), complete);
    }
    int CompleteTweensOf(ObjectId target);
    bool IsTweening(ObjectId target) const;
    int KillAll(bool complete = false);

    // Top-level tweens alive (playing, paused or waiting to be killed this frame).
    std::size_t ActiveCount() const { return active_.size(); }
    // Records in the pool (alive or free).
    std::size_t Capacity() const { return chunks_.size() * kChunkSize; }
    // Grows the pool so `count` tweens fit without allocating later.
    void Reserve(std::size_t count);

    // Defaults for new tweens (sequences always start linear).
    void SetDefaultEase(Ease ease) { defaultEase_ = ease; }
    Ease DefaultEase() const { return defaultEase_; }
    void SetDefaultUpdateType(UpdateType type) { defaultUpdateType_ = type; }
    UpdateType DefaultUpdateType() const { return defaultUpdateType_; }
    void SetDefaultAutoKill(bool autoKill) { defaultAutoKill_ = autoKill; }

    // The live manager a handle names, or null.
    static TweenManager* Find(std::uint32_t serial);

private:
    Random shakeRandom_{kDefaultShakeSeed};
    friend struct TweenAccess;
    static constexpr std::size_t kChunkSize = 256;

    // Pool.
    struct Chunk;
    TweenSlot& At(std::uint32_t index) const;
    TweenCold& Cold(std::uint32_t index) const;
    TweenSlot* Resolve(TweenId id) const;
    std::uint32_t Allocate();
    TweenId IdOf(std::uint32_t index) const;
    void Release(std::uint32_t index);
    void FlushReleased();
    void SweepActive();

    // Creation.
    Tween CreateNode(Node& node, TweenKind kind, TweenChannel channel, TweenValue to, int channels,
                     std::uint8_t mask, float duration);
    Tween CreateSetter(std::function<TweenValue()> getter, std::function<void(const TweenValue&)> setter,
                       TweenValue to, int channels, std::uint8_t mask, float duration, ObjectId target);
    Tween CreateAxis(Node& node, TweenChannel channel, int axis, float to, float duration);
    Tween CreatePunch(Node& node, TweenChannel channel, Vector3 punch, float duration, int vibrato,
                      float elasticity);
    Tween CreateShake(Node& node, TweenChannel channel, float duration, Vector3 strength, int vibrato,
                      float randomness, bool fadeOut);

    // Control (by handle).
    void Kill(std::uint32_t index, bool complete);
    void KillSilently(std::uint32_t index);
    void MarkKilled(std::uint32_t index);
    void FireKilled(std::uint32_t index);
    void Complete(std::uint32_t index);
    void Restart(std::uint32_t index);
    void From(std::uint32_t index, const TweenValue* value);
    bool AddToSequence(std::uint32_t sequence, std::uint32_t child, int where, double at);
    void AddCallback(std::uint32_t sequence, std::function<void()> fn, int where, double at);
    void AddInterval(std::uint32_t sequence, double seconds, bool prepend);
    bool CanBuild(std::uint32_t sequence) const;

    // Playback (TweenPlayback.cpp).
    void Goto(std::uint32_t index, double time, bool events);
    // The per-frame path hands the record along (looking it up again costs more than the maths).
    void GotoTweener(std::uint32_t index, TweenSlot& s, double time, bool events);
    void GotoSequence(std::uint32_t index, double time, bool events);
    void Drive(std::uint32_t index, double from, double to, bool events);
    void FinishStep(std::uint32_t index, TweenSlot& s, int loopsDone, bool atEnd, bool events);
    void FireStep(std::uint32_t index, TweenSlot& s, int loopsDone, bool atEnd);
    void Rewind(std::uint32_t index);
    void RewindItems(std::uint32_t sequence);
    void Startup(std::uint32_t index);
    void Apply(std::uint32_t index, TweenSlot& s, float eased, int loop);
    void ApplyShaped(std::uint32_t index, TweenSlot& s, float eased);
    bool ReadCurrent(std::uint32_t index, TweenValue& out) const;
    void Write(std::uint32_t index, TweenSlot& s, const TweenValue& value);
    // Runs a callback of tween `index`; false when the tween was killed meanwhile.
    bool Fire(std::uint32_t index, TweenCallback which);  // inline, TweenPool.h
    bool Invoke(std::uint32_t index, std::function<void()>& fn);
    void LayOut(std::uint32_t sequence);

    std::uint32_t serial_;
    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> active_;    // top-level tweens in creation order
    std::vector<std::uint32_t> released_;  // killed while callbacks ran; freed after them
    bool nestedInActive_ = false;          // a tween joined a sequence while `active_` could not shrink
    int callbackDepth_ = 0;
    bool updating_ = false;
    Ease defaultEase_ = Ease::OutQuad;
    UpdateType defaultUpdateType_ = UpdateType::Scaled;
    bool defaultAutoKill_ = true;
    Runtime* runtime_ = nullptr;
    HookToken hook_ = 0;
};

// The running game's tween manager.
inline TweenManager& Tweens() {
    return Runtime::Current().Service<TweenManager>();
}

}  // namespace engine

#pragma once
// Internal to engine/tween: the pooled record behind a tween handle. Records live in fixed chunks
// so their addresses never move while callbacks create more tweens.
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "engine/runtime/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEffects.h"
#include "engine/tween/TweenValue.h"

namespace engine {

inline constexpr std::uint32_t kNoTween = std::numeric_limits<std::uint32_t>::max();

enum class TweenKind : std::uint8_t {
    Sequence,
    Value,  // start + change * eased, channel by channel
    Slerp,  // rotation the short way
    Punch,
    Shake,
};

// Where a tween reads and writes its value.
enum class TweenChannel : std::uint8_t {
    None,  // sequences
    Setter,
    Position,
    LocalPosition,
    Rotation,       // quaternion, world
    LocalRotation,  // quaternion, local
    RotationEuler,  // Euler degrees, world
    LocalRotationEuler,
    LocalScale,
};

// One entry of a sequence's timeline: a nested tween or a callback.
struct SequenceItem {
    double start = 0;  // seconds from the sequence's start
    double span = 0;   // the nested tween's delay plus all its loops; 0 for callbacks
    std::uint32_t child = kNoTween;
    std::function<void()> callback;
    bool fired = false;  // callback passed in this loop
};

enum class TweenCallback : std::uint8_t { Start, Update, StepComplete, Complete, Kill, Count };

// What an update touches, kept small and together: 10,000 tweens stream through the cache each frame.
struct alignas(64) TweenSlot {
    // Playback.
    double position = -1;  // local seconds, delay included; < 0 before it first reached its start
    double delay = 0;      // seconds (double, so timeline sums match item times exactly)
    double duration = 0;   // one loop; sequences: their timeline's length
    int loops = 1;         // -1: forever
    int completedLoops = 0;

    // Settings.
    TweenKind kind = TweenKind::Value;
    TweenChannel channel = TweenChannel::None;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    UpdateType updateType = UpdateType::Scaled;
    std::uint8_t channels = 1;   // floats the value uses
    std::uint8_t mask = 0xF;     // channels written (MoveY, colour alpha)
    std::uint8_t callbacks = 0;  // bit per TweenCallback that is set

    bool alive : 1 = false;
    bool killed : 1 = false;  // handle already invalid; the record is freed once no callback runs
    bool relative : 1 = false;
    bool autoKill : 1 = true;
    bool paused : 1 = false;
    bool started : 1 = false;     // start values read
    bool startFired : 1 = false;  // OnStart ran
    bool completed : 1 = false;
    bool targetLost : 1 = false;  // its target died: keeps time, touches nothing
    bool busy : 1 = false;        // inside its own Goto; control calls are deferred
    bool pendingComplete : 1 = false;
    bool pendingRestart : 1 = false;

    std::uint32_t generation = 1;
    std::uint32_t parent = kNoTween;
    ObjectId target;

    // Values: `end` holds what the caller asked for until the start is read; punch and shake keep
    // their amplitude there.
    TweenValue start, end;
    std::function<void(const TweenValue&)> setter;

    double Total() const {
        if (loops < 0) return std::numeric_limits<double>::infinity();
        return delay + duration * loops;
    }
};
static_assert(sizeof(TweenSlot) <= 128, "keep the per-frame record within two cache lines");

// What only starts, callbacks, shakes and sequences need.
struct TweenCold {
    std::function<TweenValue()> getter;
    std::function<void()> callbacks[static_cast<int>(TweenCallback::Count)];
    // Punch and shake.
    int segments = 2;
    float elasticity = 1;
    ShakePath shake;

    // Sequences.
    std::vector<SequenceItem> items;
    double cursor = -1;      // timeline position the items were last driven to
    int currentLoop = 0;     // loop the items were last driven in
    double lastStart = 0;    // where Join puts the next tween
    double buildLength = 0;  // length while building (intervals included)
};

}  // namespace engine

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

struct TweenSlot {
    // Identity and life.
    std::uint32_t generation = 1;
    bool alive = false;
    bool killed = false;  // handle already invalid; the record is freed once no callback runs
    std::uint32_t parent = kNoTween;
    ObjectId target;

    // Settings.
    TweenKind kind = TweenKind::Value;
    TweenChannel channel = TweenChannel::None;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    UpdateType updateType = UpdateType::Scaled;
    bool relative = false;
    bool autoKill = true;
    std::uint8_t channels = 1;  // floats the value uses
    std::uint8_t mask = 0xF;    // channels written (MoveY, colour alpha)
    int loops = 1;              // -1: forever
    double delay = 0;           // seconds (double, so timeline sums match item times exactly)
    double duration = 0;        // one loop; sequences: their timeline's length

    // Playback.
    double position = -1;  // local seconds, delay included; < 0 before it first reached its start
    int completedLoops = 0;
    bool paused = false;
    bool started = false;     // start values read
    bool startFired = false;  // OnStart ran
    bool completed = false;
    bool targetLost = false;  // nested tween whose target died: keeps time, touches nothing
    bool busy = false;        // inside its own Goto; control calls are deferred
    bool pendingComplete = false;
    bool pendingRestart = false;

    // Values: `end` holds what the caller asked for until the start is read.
    TweenValue start, end, change;

    // Punch and shake.
    int segments = 2;
    float elasticity = 1;
    ShakePath shake;

    std::function<TweenValue()> getter;
    std::function<void(const TweenValue&)> setter;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // Sequences.
    std::vector<SequenceItem> items;
    double cursor = -1;      // timeline position the items were last driven to
    int currentLoop = 0;     // loop the items were last driven in
    double lastStart = 0;    // where Join puts the next tween
    double buildLength = 0;  // length while building (intervals included)

    double Total() const {
        if (loops < 0) return std::numeric_limits<double>::infinity();
        return delay + duration * loops;
    }
};

}  // namespace engine

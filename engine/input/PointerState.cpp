/*
 * Turns a stream of pointer events into per-frame state. Feed applies an event at once or parks it
 * in deferred_, and BeginFrame clears the frame's flags and feeds the parked ones again. For a
 * down, up and down fed in one frame, the first down applies now, the up on the next frame and the
 * second down on the one after.
 */
#include "engine/input/PointerState.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Screen.h"

namespace engine {

namespace {

// Callers check for finite values first, as std::clamp would let a NaN through. The far edge is
// included: on a screen 1080 pixels wide, x 1100 becomes 1080.
Vector2 ClampToScreen(Vector2 p) {
    const Rect screen = Screen::PixelRect();
    return {std::clamp(p.x, screen.x, screen.x + screen.width),
            std::clamp(p.y, screen.y, screen.y + screen.height)};
}

// A down while held or an up while released changes nothing, so it does not by itself have to wait
// for another frame.
bool ChangesState(const PointerEvent& e, bool held) {
    return (e.type == PointerEventType::Down && !held) || (e.type == PointerEventType::Up && held);
}

}  // namespace

PointerState::PointerState() {
    deferred_.reserve(kMaxDeferred);
    replay_.reserve(kMaxDeferred);
}

void PointerState::BeginFrame() {
    down_ = false;
    up_ = false;
    changedThisFrame_ = false;
    // Runs before the replay, since a replayed release would clear held_ first and GameplayUp
    // would then report a release the UI owns.
    if (!held_) takenByUi_ = false;
    if (deferred_.empty()) return;
    // Swap so replayed events that must wait again land in a fresh list, without allocating.
    replay_.swap(deferred_);
    deferred_.clear();
    // The first event here always reaches Apply, so each replay shortens the queue by at least
    // one.
    for (const PointerEvent& e : replay_) Feed(e);
    replay_.clear();
}

void PointerState::Feed(const PointerEvent& event) {
    // Once one event waits, everything after it waits too, so order is kept. Whether a deferred
    // event still changes state is decided when it is replayed.
    const bool mustWait = !deferred_.empty() || (changedThisFrame_ && ChangesState(event, held_));
    if (!mustWait) {
        Apply(event);
        return;
    }
    if (deferred_.size() >= kMaxDeferred) {
        Log::Warning("Pointer event dropped: more than {} events are waiting for later frames", kMaxDeferred);
        return;
    }
    deferred_.push_back(event);
}

void PointerState::Apply(const PointerEvent& event) {
    const bool finite = event.position.IsFinite();
    switch (event.type) {
        case PointerEventType::Down:
            if (!finite) {
                Log::Warning("Pointer press with a non-finite position ignored");
                return;
            }
            position_ = ClampToScreen(event.position);
            if (!held_) {
                held_ = true;
                down_ = true;
                changedThisFrame_ = true;
            }
            return;
        case PointerEventType::Move:
            if (!finite) {
                Log::Warning("Pointer move with a non-finite position ignored");
                return;
            }
            position_ = ClampToScreen(event.position);
            return;
        case PointerEventType::Up:
            if (!held_) return;
            if (finite)
                position_ = ClampToScreen(event.position);
            else
                Log::Warning("Pointer release with a non-finite position: released at the last position");
            held_ = false;
            up_ = true;
            changedThisFrame_ = true;
            return;
    }
}

void PointerState::Reset() {
    held_ = down_ = up_ = changedThisFrame_ = takenByUi_ = false;
    position_ = {};
    deferred_.clear();
    replay_.clear();
}

}  // namespace engine

#pragma once
// The primary pointer's state machine, advanced once per frame:
//
//   BeginFrame()          clears this frame's pressed/released flags, replays deferred events
//   Feed(event) ...       the frame's events, in order
//   Held/Down/Up/Position read by the game until the next BeginFrame
//
// Rules that keep it sound whatever a source sends:
//   - At most one press or one release per frame. A release (or press) that arrives in a frame
//     that already changed state waits for the next frame, with every event after it, so a tap
//     shorter than a frame is still held for one frame and released on the next.
//   - Up without a Down is ignored. Down while held is a Move (the pointer is already down).
//   - Positions are clamped to the screen (Screen::PixelRect at the time of the event). A Down or Move with a
//   non-finite position is dropped
//     (logged); an Up with one still releases, at the last position, so the pointer never sticks.
//   - Deferred events are bounded (kMaxDeferred); beyond that, events are dropped and logged.
//
// UI before gameplay: the UI resolves the pointer right after it is fed and, when a press lands on
// an element that stops touches, marks it TakenByUi(). The mark lasts from that press until the
// frame after its release; gameplay reads the Gameplay* getters, which see nothing of such a press
// (not its down, its holding, nor its release).
#include <cstddef>
#include <vector>

#include "engine/input/PointerEvent.h"

namespace engine {

class PointerState final : public IPointerSink {
public:
    static constexpr std::size_t kMaxDeferred = 256;

    PointerState();

    void BeginFrame();
    void Feed(const PointerEvent& event) override;
    // Back to released, at the origin, with nothing deferred.
    void Reset();

    bool Held() const { return held_; }
    bool Down() const { return down_; }
    bool Up() const { return up_; }
    Vector2 Position() const { return position_; }

    // The current press (or the release of this frame) belongs to the UI. Only a held or just
    // released pointer can be taken; the mark clears at the first frame the pointer is up.
    void TakeForUi() {
        if (held_ || up_) takenByUi_ = true;
    }
    bool TakenByUi() const { return takenByUi_; }
    bool GameplayHeld() const { return held_ && !takenByUi_; }
    bool GameplayDown() const { return down_ && !takenByUi_; }
    bool GameplayUp() const { return up_ && !takenByUi_; }
    std::size_t DeferredCount() const { return deferred_.size(); }

private:
    void Apply(const PointerEvent& event);

    bool held_ = false;
    bool down_ = false;
    bool up_ = false;
    bool changedThisFrame_ = false;
    bool takenByUi_ = false;
    Vector2 position_;
    std::vector<PointerEvent> deferred_;
    std::vector<PointerEvent> replay_;
};

}  // namespace engine

#pragma once
// The window's pointer: the mouse's left button, or the first finger on a touch screen, as the
// primary pointer. The window hands SDL's events in (already in drawable pixels from the
// bottom-left); the input system polls them out once per frame, in the order they happened.
#include <vector>

#include "engine/input/IInputSource.h"

namespace engine {

class WindowInputSource final : public IInputSource {
public:
    // Queues one event; a press while held or a release while up is dropped (a second finger, a
    // second button) so the pointer stays consistent.
    void Push(PointerEventType type, Vector2 pixels);
    // Releases the pointer where it is (the window lost focus mid-drag: no stroke stays held).
    void Cancel();
    bool Held() const { return held_; }

    void Poll(const InputClock& clock, IPointerSink& sink) override;

private:
    std::vector<PointerEvent> pending_;
    Vector2 last_;
    bool held_ = false;
};

}  // namespace engine

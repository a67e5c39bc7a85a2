#include "engine/platform/WindowInputSource.h"

namespace engine {

void WindowInputSource::Push(PointerEventType type, Vector2 pixels) {
    if (type == PointerEventType::Down) {
        if (held_) return;
        held_ = true;
    } else if (type == PointerEventType::Up) {
        if (!held_) return;
        held_ = false;
    }
    last_ = pixels;
    pending_.push_back({type, pixels});
}

void WindowInputSource::Cancel() {
    if (held_) Push(PointerEventType::Up, last_);
}

void WindowInputSource::Poll(const InputClock&, IPointerSink& sink) {
    for (const PointerEvent& e : pending_) sink.Feed(e);
    pending_.clear();  // keeps its capacity: no allocation per frame after the first drags
}

}  // namespace engine

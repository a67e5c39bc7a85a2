#pragma once
// Where pointer events come from: the window (SDL, on the desktop), a script (tests, bots,
// replays). The input system polls the active source once per frame, at the input phase.
#include <cstdint>

#include "engine/input/PointerEvent.h"

namespace engine {

// The moment a source is polled at: the frame number and the unscaled seconds since start, both as
// Time reports them during the input phase. Replays key on the frame, so they repeat exactly.
struct InputClock {
    std::int64_t frame = 0;
    double time = 0;
};

class IInputSource {
public:
    virtual ~IInputSource() = default;
    // Hands this frame's events to `sink`, in the order they happened.
    virtual void Poll(const InputClock& clock, IPointerSink& sink) = 0;
};

}  // namespace engine

#pragma once
// Watches a frame from inside, for benchmarks and frame-time graphs. The runtime marks where each
// piece of its work begins; the time from one mark to the next belongs to the earlier mark. With no
// probe set the frame pays one untaken branch per mark.
namespace engine {

class Component;
enum class FramePhase;

class FrameProbe {
public:
    virtual ~FrameProbe() = default;
    // `component`: its callback of `phase` follows. Null: the phase's engine work follows (its hooks,
    // the routines, the end of the frame); FramePhase::Count then marks the runtime's bookkeeping
    // (pending starts, compaction).
    virtual void Mark(FramePhase phase, const Component* component) = 0;
};

}  // namespace engine

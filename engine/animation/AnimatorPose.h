#pragma once
// What an animator's clip tracks do to its node and the nodes below it (see AnimatorController):
// bound to those nodes on the first Apply after a controller is set, then every Apply samples the
// playing state's clip, blends it with the state being faded into, and writes local transforms and
// colour alphas. Only values that changed are written, so a still pose leaves transforms clean.
// Allocation-free after binding; binding takes a material instance of every renderer it fades.
#include <cstdint>
#include <vector>

#include "engine/animation/AnimatorPlayback.h"
#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/runtime/Object.h"

namespace engine {

class Node;
class Renderer;

// Per-channel values of one Apply; shared by every animator of a system, so the sampling stays in
// a buffer that is warm in the cache.
struct PoseScratch {
    std::vector<Vector3> current, next;
};

class AnimatorPose {
public:
    // Forgets the binding; the next Apply binds again (a new controller).
    void Reset() { bound_ = resolved_ = nullptr; }
    // What binding allocates, taken ahead (an instance built before it is needed): finds the nodes
    // and renderers of the controller's tracks as the tree stands now. The first Apply or Prepare
    // then only reads the bind pose, as it would have when binding itself; nodes and renderers
    // gone meanwhile are dropped, ones added meanwhile are not seen.
    void Resolve(Node& root, const AnimatorPlayback& playback);
    // Poses the nodes under `root` for the playback's current step. Channels whose node is missing
    // are skipped (see Unbound).
    void Apply(Node& root, const AnimatorPlayback& playback, PoseScratch& scratch);
    // Binds to a new controller's nodes, posing nothing: a frame that is not drawn still reports
    // the tracks that find no node, once, as a drawn one would.
    void Prepare(Node& root, const AnimatorPlayback& playback);
    // Channels that found no node at the last binding, and whether that binding was made by the
    // last Apply (so the owner can warn once).
    const std::vector<std::uint32_t>& Unbound() const { return unbound_; }
    bool JustBound() const { return justBound_; }

    // The value of one curve at clip time `t` (held before the first key and after the last).
    static Vector3 Sample(const AnimatorController& controller, const AnimationCurve& curve, float t);

private:
    // One posed node: the channels that move it (-1: none), its own placement, what was written.
    struct Target {
        Node* node = nullptr;  // null once it has left the scene
        ObjectId id;
        int channel[4] = {-1, -1, -1, -1};  // by AnimatedProperty
        Vector3 last[4];
        bool written = false;
        Vector3 bindPosition, bindScale{1, 1, 1};
        Quaternion bindRotation;
        std::uint32_t firstRenderer = 0, rendererCount = 0;  // faded by the alpha channel
    };
    struct Tinted {
        Renderer* renderer = nullptr;
        ObjectId id;
        Color base;
    };

    void Bind(Node& root, const AnimatorController& controller);
    void Resolve(Node& root, const AnimatorController& controller);
    void Capture(Node& root);
    void SampleState(const AnimatorController& controller, const AnimatorStateInfo& state,
                     std::vector<Vector3>& out) const;
    void Write(Target& target, const std::vector<Vector3>& values);
    void Revalidate();

    const AnimatorController* bound_ = nullptr;     // the bind pose is read for it
    const AnimatorController* resolved_ = nullptr;  // targets_ and tinted_ are found for it
    std::vector<Target> targets_;                   // one per posed node
    std::vector<Tinted> tinted_;
    std::uint32_t structureVersion_ = 0;  // of the root when the pointers were last checked
    std::vector<std::uint32_t> unbound_;
    bool justBound_ = false;
};

}  // namespace engine

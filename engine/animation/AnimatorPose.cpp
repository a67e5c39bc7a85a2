/*
 * Turns an animator's playing state into node transforms and renderer alphas. Binding has two
 * halves: Resolve finds the nodes and renderers for the controller's channels, and Capture reads
 * the bind pose that track values are applied to. Apply binds if needed, samples the current state
 * into the scratch buffer, blends in the next state during a fade, and hands each live target to
 * Write. Node and renderer pointers are kept between calls, so they are rechecked by id when the
 * root's structure version changes.
 */
#include "engine/animation/AnimatorPose.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Node.h"

namespace engine {

namespace {

// The value that leaves the bind pose as it is: position and rotation are offsets, so 0, while
// scale and alpha are multiplied, so 1.
Vector3 Neutral(AnimatedProperty property) {
    return property == AnimatedProperty::Scale || property == AnimatedProperty::Alpha ? Vector3{1, 1, 1}
                                                                                      : Vector3{};
}

// Clip seconds of a state: looping clips wrap, others hold their last frame.
float ClipTime(const AnimatorStateInfo& state) {
    // normalizedTime counts whole loops too, so 1.25 on a 2-second clip is 2.5 seconds: a looping
    // clip wraps to 0.5 and any other holds at 2.
    const float t = std::max(0.0f, state.normalizedTime * state.length);
    if (state.length <= 0) return 0;
    return state.loop ? std::fmod(t, state.length) : std::min(t, state.length);
}

// Quaternion::Euler's rotation (z, then x, then y), turning only the axes that turn: most tracks
// swing about one axis, and this runs for every posed node every frame.
Quaternion EulerRotation(Vector3 degrees) {
    constexpr float kHalfDegToRad = 3.14159265358979f / 360.0f;
    Quaternion q = Quaternion::Identity();
    if (degrees.y != 0) {
        // A quaternion holds half the angle: 90 degrees about y gives h of about 0.785 and q of
        // about {0, 0.707, 0, 0.707}.
        const float h = degrees.y * kHalfDegToRad;
        q = {0, std::sin(h), 0, std::cos(h)};
    }
    if (degrees.x != 0) {
        const float h = degrees.x * kHalfDegToRad;
        q = q * Quaternion{std::sin(h), 0, 0, std::cos(h)};
    }
    if (degrees.z != 0) {
        const float h = degrees.z * kHalfDegToRad;
        q = q * Quaternion{0, 0, std::sin(h), std::cos(h)};
    }
    return q;
}

}  // namespace

// Needs at least one key, with times in ascending order. The end checks leave t strictly inside
// the range, so the scan can't run off the end. It stops where a.time <= t < b.time, so keys
// sharing a time never cause a division by 0. With smooth set, u of 0.25 becomes about 0.156.
Vector3 AnimatorPose::Sample(const AnimatorController& controller, const AnimationCurve& curve, float t) {
    const AnimationKey* keys = controller.Keys().data() + curve.firstKey;
    const std::uint32_t n = curve.keyCount;
    if (t <= keys[0].time) return keys[0].value;
    if (t >= keys[n - 1].time) return keys[n - 1].value;
    std::uint32_t i = 0;
    while (keys[i + 1].time <= t) ++i;  // a handful of keys: a scan beats a search
    const AnimationKey& a = keys[i];
    const AnimationKey& b = keys[i + 1];
    float u = (t - a.time) / (b.time - a.time);
    if (curve.smooth) u = u * u * (3 - 2 * u);
    return Vector3::Lerp(a.value, b.value, u);
}

// What binding allocates: the posed nodes, their channels and the renderers they fade (each with a
// material instance of its own). Read from the tree as it stands; the bind pose is read by Capture.
void AnimatorPose::Resolve(Node& root, const AnimatorController& controller) {
    const auto& channels = controller.Channels();
    targets_.clear();
    tinted_.clear();
    unbound_.clear();
    targets_.reserve(channels.size());
    std::vector<Renderer*> renderers;
    for (std::uint32_t i = 0; i < channels.size(); ++i) {
        Node* node = root.Find(channels[i].node);
        if (!node) {
            unbound_.push_back(i);
            continue;
        }
        auto it =
            std::find_if(targets_.begin(), targets_.end(), [&](const Target& t) { return t.node == node; });
        if (it == targets_.end()) {
            Target t;
            t.node = node;
            t.id = node->Id();
            targets_.push_back(t);
            it = targets_.end() - 1;
        }
        const int property = static_cast<int>(channels[i].property);
        // Channels of one node share a target; if two name the same property, the later one takes
        // the slot.
        it->channel[property] = static_cast<int>(i);
        if (channels[i].property != AnimatedProperty::Alpha) continue;
        renderers.clear();
        node->GetComponentsInChildren<Renderer>(renderers, true);
        // This target's renderers sit side by side in tinted_, so a start and a count are enough
        // to find them again.
        it->firstRenderer = static_cast<std::uint32_t>(tinted_.size());
        for (Renderer* r : renderers) {
            r->GetMaterial();  // the instance now, not in the middle of a battle
            tinted_.push_back({r, r->Id(), Color::White()});
        }
        it->rendererCount = static_cast<std::uint32_t>(tinted_.size()) - it->firstRenderer;
    }
    resolved_ = &controller;
    structureVersion_ = root.StructureVersion();
}

// The pose the tracks move from: each node's placement and each faded renderer's colour, as they
// are when the controller starts to pose them.
void AnimatorPose::Capture(Node& root) {
    // Nodes may have gone between an early Resolve and this call, so pointers are checked before
    // they are read.
    if (root.StructureVersion() != structureVersion_) {
        Revalidate();
        structureVersion_ = root.StructureVersion();
    }
    for (Target& t : targets_) {
        if (!t.node) continue;
        t.bindPosition = t.node->LocalPosition();
        t.bindRotation = t.node->LocalRotation();
        t.bindScale = t.node->LocalScale();
    }
    for (Tinted& t : tinted_) {
        if (!t.renderer) continue;
        const Material& drawn = t.renderer->DrawnMaterial();
        t.base = drawn.HasColor(Material::kColor) ? drawn.GetColor(Material::kColor) : Color::White();
    }
    bound_ = resolved_;
}

void AnimatorPose::Bind(Node& root, const AnimatorController& controller) {
    if (resolved_ != &controller) Resolve(root, controller);
    Capture(root);
}

void AnimatorPose::Resolve(Node& root, const AnimatorPlayback& playback) {
    const AnimatorController* controller = playback.Controller();
    if (!controller || controller->Channels().empty() || resolved_ == controller) return;
    Resolve(root, *controller);
}

// Tests the stored id, since the pointer itself may dangle. Entries are set to null and not
// erased, because targets refer to tinted_ by position.
void AnimatorPose::Revalidate() {
    for (Target& t : targets_)
        if (t.node && !Object::IsAlive(t.id)) t.node = nullptr;
    for (Tinted& t : tinted_)
        if (t.renderer && !Object::IsAlive(t.id)) t.renderer = nullptr;
}

void AnimatorPose::SampleState(const AnimatorController& controller, const AnimatorStateInfo& state,
                               std::vector<Vector3>& out) const {
    const auto& channels = controller.Channels();
    // Fill first, then overwrite: a channel this clip has no curve for must rest at the bind pose,
    // not keep a value left in the shared buffer.
    for (std::size_t i = 0; i < channels.size(); ++i) out[i] = Neutral(channels[i].property);
    if (state.index < 0) return;
    const AnimationClip& clip = controller.Clips()[controller.States()[state.index].clip];
    const float t = ClipTime(state);
    for (std::uint32_t c = clip.firstCurve; c < clip.firstCurve + clip.curveCount; ++c) {
        const AnimationCurve& curve = controller.Curves()[c];
        out[curve.channel] = Sample(controller, curve, t);
    }
}

// Combines the bind pose, not the node's present placement, with the track value, so nothing
// builds up over frames: bind scale 2 with track scale 1.5 gives 3 each time. Values are compared
// with the last ones written, so a change other code makes to the node stays until the track's
// value moves.
void AnimatorPose::Write(Target& target, const std::vector<Vector3>& values) {
    constexpr int kPosition = static_cast<int>(AnimatedProperty::Position);
    constexpr int kRotation = static_cast<int>(AnimatedProperty::Rotation);
    constexpr int kScale = static_cast<int>(AnimatedProperty::Scale);
    constexpr int kAlpha = static_cast<int>(AnimatedProperty::Alpha);
    bool changed[4] = {};
    bool any = false;
    for (int p = 0; p < 4; ++p) {
        if (target.channel[p] < 0) continue;
        const Vector3 v = values[target.channel[p]];
        changed[p] = !target.written || v != target.last[p];
        target.last[p] = v;
        any |= changed[p];
    }
    if (!any) return;
    target.written = true;
    Node& node = *target.node;
    if (changed[kPosition]) node.SetLocalPosition(target.bindPosition + target.last[kPosition]);
    if (changed[kRotation])
        node.SetLocalRotation(target.bindRotation * EulerRotation(target.last[kRotation]));
    if (changed[kScale]) node.SetLocalScale(Vector3::Scale(target.bindScale, target.last[kScale]));
    if (!changed[kAlpha]) return;
    for (std::uint32_t i = target.firstRenderer; i < target.firstRenderer + target.rendererCount; ++i) {
        Tinted& tint = tinted_[i];
        if (!tint.renderer) continue;
        Color c = tint.base;
        // A base alpha of 0.8 with a track value of 0.5 gives 0.4.
        c.a *= target.last[kAlpha].x;
        tint.renderer->SetColor(Material::kColor, c);
    }
}

void AnimatorPose::Prepare(Node& root, const AnimatorPlayback& playback) {
    const AnimatorController* controller = playback.Controller();
    justBound_ = false;
    if (!controller || controller->Channels().empty() || bound_ == controller) return;
    Bind(root, *controller);
    justBound_ = true;
}

void AnimatorPose::Apply(Node& root, const AnimatorPlayback& playback, PoseScratch& scratch) {
    const AnimatorController* controller = playback.Controller();
    justBound_ = false;
    if (!controller || controller->Channels().empty()) return;
    if (bound_ != controller) {
        Bind(root, *controller);
        justBound_ = true;
    } else if (root.StructureVersion() != structureVersion_) {
        // Something below was detached or destroyed: drop what is gone.
        Revalidate();
        structureVersion_ = root.StructureVersion();
    }
    const std::size_t n = controller->Channels().size();
    // The buffer only grows, as an animator with more channels may share it, so the loops go by
    // channel count and not by its size.
    if (scratch.current.size() < n) {
        scratch.current.resize(n);
        scratch.next.resize(n);
    }
    SampleState(*controller, playback.CurrentState(), scratch.current);
    if (playback.IsInTransition()) {
        SampleState(*controller, playback.NextState(), scratch.next);
        const float w = playback.TransitionProgress();
        // Rotations blend as degrees per axis, before Write turns them into a quaternion: a
        // quarter through the fade, 0 and 40 degrees give 10.
        for (std::size_t i = 0; i < n; ++i)
            scratch.current[i] = Vector3::Lerp(scratch.current[i], scratch.next[i], w);
    }
    for (Target& target : targets_)
        if (target.node) Write(target, scratch.current);
}

}  // namespace engine

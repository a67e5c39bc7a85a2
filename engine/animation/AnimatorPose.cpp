#include "engine/animation/AnimatorPose.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Node.h"

namespace engine {

namespace {

Vector3 Neutral(AnimatedProperty property) {
    return property == AnimatedProperty::Scale || property == AnimatedProperty::Alpha ? Vector3{1, 1, 1}
                                                                                      : Vector3{};
}

// Clip seconds of a state: looping clips wrap, others hold their last frame.
float ClipTime(const AnimatorStateInfo& state) {
    const float t = std::max(0.0f, state.normalizedTime * state.length);
    if (state.length <= 0) return 0;
    return state.loop ? std::fmod(t, state.length) : std::min(t, state.length);
}

}  // namespace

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

void AnimatorPose::Bind(Node& root, const AnimatorController& controller) {
    const auto& channels = controller.Channels();
    targets_.assign(channels.size(), Target{});
    tinted_.clear();
    unbound_.clear();
    current_.assign(channels.size(), Vector3{});
    next_.assign(channels.size(), Vector3{});
    std::vector<Renderer*> renderers;
    for (std::uint32_t i = 0; i < channels.size(); ++i) {
        Target& t = targets_[i];
        t.node = root.Find(channels[i].node);
        if (!t.node) {
            unbound_.push_back(i);
            continue;
        }
        t.id = t.node->Id();
        t.bindPosition = t.node->LocalPosition();
        t.bindRotation = t.node->LocalRotation();
        t.bindScale = t.node->LocalScale();
        if (channels[i].property != AnimatedProperty::Alpha) continue;
        renderers.clear();
        t.node->GetComponentsInChildren<Renderer>(renderers, true);
        t.firstRenderer = static_cast<std::uint32_t>(tinted_.size());
        for (Renderer* r : renderers) {
            const Material& drawn = r->DrawnMaterial();
            const Color base =
                drawn.HasColor(Material::kColor) ? drawn.GetColor(Material::kColor) : Color::White();
            r->GetMaterial();  // the instance now, not in the middle of a battle
            tinted_.push_back({r, r->Id(), base});
        }
        t.rendererCount = static_cast<std::uint32_t>(tinted_.size()) - t.firstRenderer;
    }
    bound_ = &controller;
}

void AnimatorPose::SampleState(const AnimatorController& controller, const AnimatorStateInfo& state,
                               std::vector<Vector3>& out) const {
    const auto& channels = controller.Channels();
    for (std::size_t i = 0; i < channels.size(); ++i) out[i] = Neutral(channels[i].property);
    if (state.index < 0) return;
    const AnimationClip& clip = controller.Clips()[controller.States()[state.index].clip];
    const float t = ClipTime(state);
    for (std::uint32_t c = clip.firstCurve; c < clip.firstCurve + clip.curveCount; ++c) {
        const AnimationCurve& curve = controller.Curves()[c];
        out[curve.channel] = Sample(controller, curve, t);
    }
}

void AnimatorPose::Write(const AnimationChannel& channel, Target& target, Vector3 value) {
    if (target.written && target.last == value) return;
    if (!Object::IsAlive(target.id)) return;
    target.last = value;
    target.written = true;
    Node& node = *target.node;
    switch (channel.property) {
        case AnimatedProperty::Position:
            node.SetLocalPosition(target.bindPosition + value);
            break;
        case AnimatedProperty::Rotation:
            node.SetLocalRotation(target.bindRotation * Quaternion::Euler(value));
            break;
        case AnimatedProperty::Scale:
            node.SetLocalScale(Vector3::Scale(target.bindScale, value));
            break;
        case AnimatedProperty::Alpha:
            for (std::uint32_t i = target.firstRenderer; i < target.firstRenderer + target.rendererCount;
                 ++i) {
                Tinted& tint = tinted_[i];
                if (!Object::IsAlive(tint.id)) continue;
                Color c = tint.base;
                c.a *= value.x;
                tint.renderer->SetColor(Material::kColor, c);
            }
            break;
    }
}

void AnimatorPose::Apply(Node& root, const AnimatorPlayback& playback) {
    const AnimatorController* controller = playback.Controller();
    justBound_ = false;
    if (!controller || controller->Channels().empty()) return;
    if (bound_ != controller) {
        Bind(root, *controller);
        justBound_ = true;
    }
    SampleState(*controller, playback.CurrentState(), current_);
    if (playback.IsInTransition()) {
        SampleState(*controller, playback.NextState(), next_);
        const float w = playback.TransitionProgress();
        for (std::size_t i = 0; i < current_.size(); ++i)
            current_[i] = Vector3::Lerp(current_[i], next_[i], w);
    }
    const auto& channels = controller->Channels();
    for (std::size_t i = 0; i < channels.size(); ++i)
        if (targets_[i].node) Write(channels[i], targets_[i], current_[i]);
}

}  // namespace engine

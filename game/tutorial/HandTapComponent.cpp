/*
 * Animates a tapping hand: it grows in, loops with a circle pulse, and shrinks away on stop, all
 * in unscaled time.
 */
#include "game/tutorial/HandTapComponent.h"

#include "engine/runtime/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

namespace Tutorial {

namespace {

constexpr auto kRealTime = engine::UpdateType::Unscaled;

// A missing rect gives an empty tween, which StartWiggle tests for.
engine::Tween ScaleTo(engine::RectTransform* rect, float scale, float duration) {
    if (!rect) return {};
    return engine::Tweens().Scale(rect->GetNode(), scale, duration).SetUpdate(kRealTime);
}

}  // namespace

void HandTapComponent::Start() {
    if (auto* circle = _circleRect.Get()) circle->GetNode().SetLocalScale({0, 0, 0});
}

void HandTapComponent::StartWiggle() {
    // Killed first, so a second start does not run two animations at once.
    _tapSeq.Kill();
    grow_.Kill();
    grow_ = ScaleTo(_handRect.Get(), 1, 0.25f);
    if (grow_) {
        grow_.OnComplete([this] { Loop(); });
    } else {
        Loop();
    }
}

// One round lasts 0.35 + 0.25 + 0.25 + 0.35 = 1.2 s and repeats until killed. Both rects are
// required.
void HandTapComponent::Loop() {
    engine::RectTransform* hand = _handRect.Get();
    engine::RectTransform* circle = _circleRect.Get();
    if (!hand || !circle) return;
    auto& tweens = engine::Tweens();
    _tapSeq = tweens.CreateSequence()
                  .Append(tweens.Scale(hand->GetNode(), 0.75f, 0.35f))
                  .Append(tweens.Scale(circle->GetNode(), 1, 0.25f))
                  .Append(tweens.Scale(circle->GetNode(), 0, 0.25f))
                  .Append(tweens.Scale(hand->GetNode(), 1, 0.35f))
                  .SetLoops(-1)
                  .SetUpdate(kRealTime)
                  .SetTarget(*this);
}

void HandTapComponent::StopWiggle() {
    // Killing grow_ also matters because its completion would start the loop again.
    grow_.Kill();
    _tapSeq.Kill();
    ScaleTo(_handRect.Get(), 0, 0.25f);
    ScaleTo(_circleRect.Get(), 0, 0.25f);
}

// The completion callback captures this, so it must not outlive the component.
void HandTapComponent::OnDestroy() {
    grow_.Kill();
    _tapSeq.Kill();
}

}  // namespace Tutorial

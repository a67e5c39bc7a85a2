/*
 * Builds the tutorial hand's animation as one looping sequence and controls it through static
 * calls on the single instance. Each public starter clears the old sequence with Init, places the
 * hand, shows it, adds the drag or the taps, hides it and closes the loop. The private steps only
 * append to _handSequence, so the order of the calls is the order on screen. Stop and Pause fade
 * the hand and the tap mark with separate tweens outside that sequence.
 */
#include "game/ui/HandUI.h"

#include "engine/render/Camera.h"
#include "engine/runtime/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace UI {

namespace {

constexpr auto kRealTime = engine::UpdateType::Unscaled;
constexpr float kStopFadeDuration = 0.25f;

engine::Tween FadeGroup(engine::CanvasGroup& group, float alpha, float duration) {
    return engine::Tweens().Property(group, &engine::CanvasGroup::Alpha, &engine::CanvasGroup::SetAlpha,
                                     alpha, duration);
}

}  // namespace

// In UI space a node without a RectTransform falls back to its plain position. In World space the
// RectTransform is not looked at.
engine::Vector3 HandUI::PointOf(const engine::Node& node, Space space) {
    if (space == Space::UI) {
        if (const auto* rect = node.GetComponent<engine::RectTransform>()) {
            const engine::Vector2 p = rect->PivotOnScreen();
            return {p.x, p.y, 0};
        }
    }
    return node.Position();
}

// UI points pass through with z dropped. A world point is projected by the set camera or else the
// main one, and with neither its x and y are used as they are.
engine::Vector2 HandUI::ToScreen(engine::Vector3 point, Space space) const {
    if (space == Space::World) {
        const engine::Camera* camera = _camera ? _camera.Get() : engine::Camera::Main();
        if (camera) point = camera->WorldToScreenPoint(point);
    }
    return {point.x, point.y};
}

void HandUI::Init() {
    auto& tweens = engine::Tweens();
    // The old loop has to end before a new one is built, or both would drive the same node and
    // canvas groups.
    _handSequence.Kill();
    _handSequence = tweens.CreateSequence().SetUpdate(kRealTime).SetTarget(*this);
    for (engine::CanvasGroup* group : {_tutorialHandCanvas.Get(), _tutorialTapCanvas.Get()}) {
        if (!group) continue;
        // Fades started by Stop or Pause are not part of the sequence, so killing it leaves them
        // running. They would pull the alpha back to 0 while the new animation shows the hand.
        tweens.KillTweensOf(*group);
        // Zero-length fades joined at the very start hide both groups at once, and do so again on
        // each pass of the loop.
        _handSequence.Join(FadeGroup(*group, 0, 0));
    }
}

// A zero-length move inside the sequence rather than a direct write, so each pass of the loop
// jumps back to the start point. It comes before ShowHand, while the hand is still hidden.
void HandUI::WarpTo(engine::Vector3 point, Space space) {
    auto* rect = GetNode().GetComponent<engine::RectTransform>();
    if (!rect) return;
    _handSequence.Append(engine::Tweens().Property(*rect, &engine::RectTransform::PivotOnScreen,
                                                   &engine::RectTransform::SetScreenPosition,
                                                   ToScreen(point, space), 0));
}

void HandUI::ShowHand() {
    if (auto* hand = _tutorialHandCanvas.Get()) _handSequence.Append(FadeGroup(*hand, 1, _handFadeDuration));
    _handSequence.AppendInterval(_delayBeforeAction);
}

void HandUI::MoveTo(engine::Vector3 point, Space space) {
    if (auto* rect = GetNode().GetComponent<engine::RectTransform>()) {
        _handSequence.Append(engine::Tweens().Property(*rect, &engine::RectTransform::PivotOnScreen,
                                                       &engine::RectTransform::SetScreenPosition,
                                                       ToScreen(point, space), _handMoveDuration));
    }
    _handSequence.SetEase(engine::Ease::Linear);
    _handSequence.AppendInterval(_delayBetweenAction);
}

// Press, mark on, mark off, lift. With the default timings and both parts set, one tap lasts 0.4 +
// 0.05 + 0.1 + 0.05 + 0.4 + 0.1 = 1.1 s. The image shrinks to 0.7 and must return to 1 here, so
// that the next tap starts at full size.
void HandUI::Tap() {
    auto& tweens = engine::Tweens();
    engine::Node* image = _tutorialHandImage ? &_tutorialHandImage->GetNode() : nullptr;
    engine::CanvasGroup* mark = _tutorialTapCanvas.Get();
    if (image) _handSequence.Append(tweens.Scale(*image, _handScaleValue, _handScaleDuration));
    if (mark) _handSequence.Append(FadeGroup(*mark, 1, _tapFadeDuration));
    _handSequence.AppendInterval(_delayBetweenAction);
    if (mark) _handSequence.Append(FadeGroup(*mark, 0, _tapFadeDuration));
    if (image) _handSequence.Append(tweens.Scale(*image, 1, _handScaleDuration));
    _handSequence.AppendInterval(_delayBetweenAction);
}

void HandUI::HideHand() {
    if (auto* hand = _tutorialHandCanvas.Get()) _handSequence.Append(FadeGroup(*hand, 0, _handFadeDuration));
    _handSequence.AppendInterval(_delayBetweenAction);
}

// Called last, so that the closing gap and the endless repeat cover all the steps. With the
// defaults a single-tap pass takes 0.65 s to show, 1.1 s to tap, 0.4 s to hide and 0.1 s of gap,
// 2.25 s in all.
void HandUI::Loop() {
    _handSequence.AppendInterval(_delayBetweenRestartSequence);
    _handSequence.SetLoops(-1, engine::LoopType::Restart);
}

void HandUI::MoveToTarget(const engine::Node& start, const engine::Node& target, Space space) {
    MoveToTarget(PointOf(start, space), PointOf(target, space), space);
}

void HandUI::MoveToTarget(engine::Vector3 start, engine::Vector3 target, Space space) {
    // Zero taps makes this a plain drag: the hand moves to the target and vanishes there.
    MoveToTargetAndTap(start, target, space, 0);
}

void HandUI::MoveToTargetAndTap(engine::Vector3 start, engine::Vector3 target, Space space, int tapCount) {
    HandUI* self = Instance();
    if (!self) return;
    self->Init();
    self->WarpTo(start, space);
    self->ShowHand();
    self->MoveTo(target, space);
    // Taps are added after the move, so they play at the target; a count of zero or less adds
    // none.
    for (int i = 0; i < tapCount; ++i) self->Tap();
    self->HideHand();
    self->Loop();
}

void HandUI::TapAtTarget(const engine::Node& target, Space space, int tapCount) {
    TapAtTarget(PointOf(target, space), space, tapCount);
}

void HandUI::TapAtTarget(engine::Vector3 target, Space space, int tapCount) {
    HandUI* self = Instance();
    if (!self) return;
    self->Init();
    self->WarpTo(target, space);
    self->ShowHand();
    for (int i = 0; i < tapCount; ++i) self->Tap();
    self->HideHand();
    self->Loop();
}

// Returns the tap mark's fade (empty without a tap mark).
engine::Tween HandUI::FadeOutBoth(float duration) {
    engine::Tween markFade;
    if (auto* hand = _tutorialHandCanvas.Get()) {
        engine::Tweens().KillTweensOf(*hand);
        // Stands alone on real time, so it still finishes when the caller kills or pauses the
        // sequence.
        FadeGroup(*hand, 0, duration).SetUpdate(kRealTime);
    }
    if (auto* mark = _tutorialTapCanvas.Get()) {
        engine::Tweens().KillTweensOf(*mark);
        markFade = FadeGroup(*mark, 0, duration).SetUpdate(kRealTime);
    }
    return markFade;
}

void HandUI::Stop() {
    HandUI* self = Instance();
    if (!self) return;
    // Killed before the fades start, since a running loop would keep writing the same alphas.
    self->_handSequence.Kill();
    self->FadeOutBoth(kStopFadeDuration);
}

void HandUI::Restart() {
    // Replays the steps already built, with the screen points worked out at that time.
    if (HandUI* self = Instance()) self->_handSequence.Restart();
}

void HandUI::Pause() {
    HandUI* self = Instance();
    if (!self) return;
    engine::Tween markFade = self->FadeOutBoth(kStopFadeDuration);
    // With no tap mark there is no fade to wait for, so the sequence is paused at once while the
    // hand's own fade goes on.
    if (!markFade) {
        self->_handSequence.Pause();
        return;
    }
    // The sequence running now is paused once the tap mark is gone; one started meanwhile is not.
    engine::Sequence paused = self->_handSequence;
    markFade.OnComplete([paused] { paused.Pause(); });
}

void HandUI::OnDestroy() {
    _handSequence.Kill();
    Singleton::OnDestroy();
}

}  // namespace UI

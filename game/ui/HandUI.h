#pragma once
// The tutorial's pointing hand: shows where to tap and where to drag by looping a built sequence
// (appear, move, press, lift, vanish). It runs on real time, so it keeps moving while the tutorial
// has frozen the game. Positions are screen points (Space::UI) or world points converted through
// the camera when the animation is built (Space::World); a target that moves later is not followed.
//
//   HandUI::Stop();
//   HandUI::TapAtTarget(cardView.GetNode(), HandUI::Space::UI, 1);
#include "engine/core/Vector3.h"
#include "engine/runtime/Object.h"
#include "engine/tween/Tween.h"
#include "game/common/Singleton.h"

namespace engine {
class Camera;
class CanvasGroup;
class Image;
class Node;
}  // namespace engine

namespace UI {

class HandUI : public Singleton<HandUI> {
public:
    enum class Space : int { UI = 0, World = 1 };

    // Editor-set.
    engine::Ref<engine::Camera> _camera;  // unset: the main camera
    engine::Ref<engine::Image> _tutorialHandImage;
    engine::Ref<engine::CanvasGroup> _tutorialHandCanvas;
    engine::Ref<engine::CanvasGroup> _tutorialTapCanvas;
    float _delayBeforeAction = 0.35f;
    float _handScaleDuration = 0.4f;
    float _tapFadeDuration = 0.05f;
    float _handScaleValue = 0.7f;
    float _handFadeDuration = 0.3f;
    float _delayBetweenAction = 0.1f;
    float _delayBetweenRestartSequence = 0.1f;
    float _handMoveDuration = 0.7f;

    // Each starts a fresh looping sequence on the single instance (none: nothing happens). A scene
    // node's position is read once, now: a UI element's pivot on screen, or a node's world position.
    static void MoveToTarget(const engine::Node& start, const engine::Node& target, Space space);
    static void MoveToTarget(engine::Vector3 start, engine::Vector3 target, Space space);
    static void MoveToTargetAndTap(engine::Vector3 start, engine::Vector3 target, Space space, int tapCount);
    static void TapAtTarget(const engine::Node& target, Space space, int tapCount);
    static void TapAtTarget(engine::Vector3 target, Space space, int tapCount);
    // Kills the sequence and fades the hand and the tap mark out.
    static void Stop();
    static void Restart();
    // Fades both out, then pauses the sequence where it is.
    static void Pause();

    bool IsAnimating() const { return _handSequence.IsActive(); }
    const engine::Sequence& HandSequence() const { return _handSequence; }

    void OnDestroy() override;

private:
    void Init();
    void WarpTo(engine::Vector3 point, Space space);
    void ShowHand();
    void MoveTo(engine::Vector3 point, Space space);
    void Tap();
    void HideHand();
    void Loop();
    engine::Tween FadeOutBoth(float duration);
    engine::Vector2 ToScreen(engine::Vector3 point, Space space) const;
    static engine::Vector3 PointOf(const engine::Node& node, Space space);

    engine::Sequence _handSequence;
};

}  // namespace UI

#pragma once
// Tweens of UI values, for the windows' fades and the cards' moves. Each tween's target is the
// component it changes, so it dies quietly with it. `tweens` defaults to the running game's.
//
//   UiTweens::Show(window, 0.25f);                 // on, fades in, takes touches once shown
//   UiTweens::Hide(window, 0.25f, [this] { ... }); // stops touches at once, fades out, then off
//   UiTweens::MoveTo(card, {0, 240}, 0.3f).SetEase(Ease::OutBack);
//   UiTweens::ColorTo(icon, {1, 0.3f, 0.3f, 1}, 0.1f).SetLoops(2, LoopType::Yoyo);
// They run in scaled game time like every tween; a window that must fade while the game is frozen
// (time scale 0) chains .SetUpdate(UpdateType::Unscaled).
// Scale and punch tweens are the node's own (Tweens().Scale / PunchScale on rect.GetNode()):
// the UI scales an element about its pivot by its node's scale.
#include <functional>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class CanvasGroup;
class Image;
class RectTransform;
class Text;

namespace UiTweens {

Tween Fade(CanvasGroup& group, float alpha, float duration, TweenManager& tweens = Tweens());
Tween ColorTo(Image& image, Color color, float duration, TweenManager& tweens = Tweens());
Tween FadeImage(Image& image, float alpha, float duration, TweenManager& tweens = Tweens());
Tween FadeText(Text& text, float alpha, float duration, TweenManager& tweens = Tweens());
// The anchored position (canvas units).
Tween MoveTo(RectTransform& rect, Vector2 anchoredPosition, float duration, TweenManager& tweens = Tweens());

// Activates the group's node and fades it from its current alpha to 1; it takes touches and is
// interactable only once the fade is done (then `shown` runs).
Tween Show(CanvasGroup& group, float duration, std::function<void()> shown = {},
           TweenManager& tweens = Tweens());
// Stops touches at once, fades to 0, then deactivates the node (then `hidden` runs).
Tween Hide(CanvasGroup& group, float duration, std::function<void()> hidden = {},
           TweenManager& tweens = Tweens());

}  // namespace UiTweens

}  // namespace engine

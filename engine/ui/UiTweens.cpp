/*
 * Builds tweens from a component, its getter and its setter, so the animated value stays on the
 * component and no state is kept here. Show and Hide wrap Fade: they clear the group's running
 * tweens, set its touch flags, start the fade and leave the last step to its completion callback.
 */
#include "engine/ui/UiTweens.h"

#include "engine/runtime/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::UiTweens {

Tween Fade(CanvasGroup& group, float alpha, float duration, TweenManager& tweens) {
    return tweens.Property(group, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha, alpha, duration);
}

Tween ColorTo(Image& image, Color color, float duration, TweenManager& tweens) {
    return tweens.Property(image, &Image::GetColor, &Image::SetColor, color, duration);
}

Tween FadeImage(Image& image, float alpha, float duration, TweenManager& tweens) {
    return tweens.Fade(image, &Image::GetColor, &Image::SetColor, alpha, duration);
}

Tween FadeText(Text& text, float alpha, float duration, TweenManager& tweens) {
    return tweens.Fade(text, &Text::GetColor, &Text::SetColor, alpha, duration);
}

Tween MoveTo(RectTransform& rect, Vector2 anchoredPosition, float duration, TweenManager& tweens) {
    return tweens.Property(rect, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition,
                           anchoredPosition, duration);
}

Tween Show(CanvasGroup& group, float duration, std::function<void()> shown, TweenManager& tweens) {
    // An unfinished Hide would otherwise switch the node off from its completion. This has to come
    // before Fade, or it would kill the new tween too.
    tweens.KillTweensOf(group);
    group.GetNode().SetActive(true);
    group.SetInteractable(false);
    group.SetBlocksTouches(true);  // presses during the fade land on the window, not below it
    CanvasGroup* g = &group;
    return Fade(group, 1, duration, tweens).OnComplete([g, shown = std::move(shown)] {
        g->SetInteractable(true);
        if (shown) shown();
    });
}

Tween Hide(CanvasGroup& group, float duration, std::function<void()> hidden, TweenManager& tweens) {
    // An unfinished Show would otherwise make the group interactable again when its fade ends.
    tweens.KillTweensOf(group);
    group.SetInteractable(false);
    group.SetBlocksTouches(false);
    CanvasGroup* g = &group;
    return Fade(group, 0, duration, tweens).OnComplete([g, hidden = std::move(hidden)] {
        g->GetNode().SetActive(false);
        // Runs after the node is off, so a callback that calls Show again is not undone.
        if (hidden) hidden();
    });
}

}  // namespace engine::UiTweens

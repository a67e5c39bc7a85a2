#pragma once
// A panel that shows and hides with a delay and a fade of its group's alpha. A show may wait
// `delay` seconds; it then fades in, and the panel takes touches only once the fade-in has
// finished. A hide takes effect at once and cancels a show still waiting; the panel keeps taking
// touches until its fade-out has finished, unless it drops them when the hide starts (windows and
// the upgrade panel do: a second tap on a button that is going away must not ask for the same
// thing again). A new fade stops the running one. A negative delay or duration stands for the panel's
// default; hiding is never delayed. All in scaled game time. At most one timed step (a waiting show, touches
// after a fade-in) is pending.
//
// The group is the CanvasGroup on the same node (looked up when unset); without one the panel keeps
// the values itself, so it also works where nothing is drawn.
#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
}

namespace UI {

class CanvasGroupBased : public engine::Component {
public:
    // Editor-set.
    float _showDelay = 0;
    float _fadeInDuration = 0.2f;
    float _fadeOutDuration = 0.2f;
    engine::Ref<engine::CanvasGroup> _canvasGroup;

    // Overrides call the base first.
    virtual void Enable(bool value, float delay = -1, float duration = -1);
    void EnableInteractable(bool enabled, float duration);

    // The last requested state, once it took effect.
    bool IsShown() const { return isShown_; }
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool Interactable() const { return interactable_; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    engine::CanvasGroup* Group() const { return _canvasGroup.Get(); }

    void Awake() override;
    void OnDestroy() override;

protected:
    // Whether a hide stops touches at its start rather than at the end of its fade-out.
    virtual bool DropsTouchesOnHide() const { return false; }
    // A window's drawing surface: on when a show is asked for, off once hidden (after its fade).
    virtual void SwitchSurface(bool) {}

private:
    void TakeEffect(bool value, float duration);
    void SetTouches(bool enabled);
    void CancelPending();

    bool isShown_ = false;
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    engine::Sequence pending_;
    engine::Tween fade_;
};

}  // namespace UI

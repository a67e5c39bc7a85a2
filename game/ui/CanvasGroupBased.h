#pragma once
// A panel that shows and hides with a delay and a fade of its group's alpha; it takes touches only
// once a fade-in has finished and keeps taking them until a fade-out has finished. A negative delay
// or duration stands for the panel's default; hiding is never delayed. All in scaled game time.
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

    virtual void Enable(bool value, float delay = -1, float duration = -1);
    void EnableInteractable(bool enabled, float duration);

    // The last requested state, once it took effect.
    bool IsShown() const { return isShown_; }
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool Interactable() const { return interactable_; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }

    void Awake() override;
    void OnDestroy() override;

private:
    void TakeEffect(bool value, float duration);
    void CancelPending();

    bool isShown_ = false;
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    engine::Sequence pending_;
    engine::Tween fade_;
};

}  // namespace UI

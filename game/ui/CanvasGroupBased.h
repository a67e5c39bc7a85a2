#pragma once
// Show and hide of a panel through its canvas group, with a delay and a fade. A show may wait
// `delay` seconds; it then fades in, and the group takes touches only once the fade-in is over.
// A hide takes effect at once: it cancels a show still waiting, and the group stops taking touches
// when the hide starts, so a tap during a fade-out reaches nothing. A new fade stops the running
// one. At most one timed step (a waiting show, touches after a fade-in) is pending at a time.
// Fades and waits run in scaled game time.
#include "engine/runtime/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
}

namespace UI {

class CanvasGroupBased : public engine::Component {
public:
    // Negative `delay` or `duration`: the editor-set defaults (`_showDelay`; `_fadeInDuration`
    // when showing, `_fadeOutDuration` when hiding). Hiding is never delayed. Overrides call the
    // base first.
    virtual void Enable(bool value, float delay = -1, float duration = -1);
    // The last requested state, from the moment it takes effect.
    bool IsShown() const { return isShown_; }
    engine::CanvasGroup* Group() const;

    void Awake() override;
    void OnDestroy() override;

    // Editor-set. An unset group is looked up on the same node.
    float _showDelay = 0;        // seconds
    float _fadeInDuration = 0;   // seconds
    float _fadeOutDuration = 0;  // seconds
    engine::Ref<engine::CanvasGroup> _canvasGroup;

protected:
    // The window's drawing surface: on when a show is asked for, off once hidden.
    virtual void SwitchSurface(bool) {}
    void EnableInteractable(bool enabled, float duration);

private:
    void TakeEffect(bool value, float duration);
    void SetTouches(bool enabled);

    engine::Sequence pending_;
    bool isShown_ = false;
};

}  // namespace UI

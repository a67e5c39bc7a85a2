/*
 * Shows and hides a caption by fading its group, keeping the node at the last requested point
 * through placement_.
 */
#include "game/tutorial/TutorialText.h"

#include "engine/runtime/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "game/tutorial/TutorialFades.h"

namespace Tutorial {

void TutorialText::Awake() {
    if (!_text) _text = GetNode().GetComponent<engine::CanvasGroup>();
}

void TutorialText::Show(engine::Vector2 screenPoint) {
    // Placed before the fade starts, so the caption does not begin to appear at its previous
    // position.
    placement_.Place(GetNode(), screenPoint);
    Show();
}

void TutorialText::LateUpdate() {
    placement_.PlaceAgain(GetNode());
}

void TutorialText::Show() {
    FadeIn(_text.Get(), kFadeDuration);
}

void TutorialText::Hide() {
    FadeOut(_text.Get(), kFadeDuration);
}

}  // namespace Tutorial

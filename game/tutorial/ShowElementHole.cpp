#include "game/tutorial/ShowElementHole.h"

#include "engine/runtime/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/tutorial/TutorialFades.h"

namespace Tutorial {

void ShowElementHole::Awake() {
    if (!_canvasGroup) _canvasGroup = GetNode().GetComponent<engine::CanvasGroup>();
}

void ShowElementHole::Show(const engine::RectTransform& target, float timer) {
    Show(target.PivotOnScreen(), timer);
}

void ShowElementHole::Show(engine::Vector2 screenPoint, float timer) {
    Place(screenPoint);
    Show(timer);
    placeAgain_ = screenPoint;
}

void ShowElementHole::Place(engine::Vector2 screenPoint) {
    if (auto* rect = GetNode().GetComponent<engine::RectTransform>()) rect->SetScreenPosition(screenPoint);
}

// A hole shown for the first time (or after the screen changed) was placed against its parent's
// frame as last laid out, which a switched-off overlay never was: place it again once it was.
void ShowElementHole::LateUpdate() {
    if (!placeAgain_) return;
    Place(*placeAgain_);
    placeAgain_.reset();
}

void ShowElementHole::Show(float timer) {
    FadeIn(_canvasGroup.Get(), timer);
}

void ShowElementHole::Hide(float timer) {
    FadeOut(_canvasGroup.Get(), timer);
}

}  // namespace Tutorial

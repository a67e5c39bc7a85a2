/*
 * Fades the hole through its CanvasGroup; the overloads that take a target or a point place it
 * first, and LateUpdate repeats that placement once.
 */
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
    // The target's position is read once here, so the hole does not follow a later move.
    Show(target.PivotOnScreen(), timer);
}

void ShowElementHole::Show(engine::Vector2 screenPoint, float timer) {
    placement_.Place(GetNode(), screenPoint);
    Show(timer);
}

void ShowElementHole::LateUpdate() {
    placement_.PlaceAgain(GetNode());
}

void ShowElementHole::Show(float timer) {
    FadeIn(_canvasGroup.Get(), timer);
}

void ShowElementHole::Hide(float timer) {
    FadeOut(_canvasGroup.Get(), timer);
}

}  // namespace Tutorial

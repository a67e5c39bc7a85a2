/*
 * Drives the pointing hand: Show places it, fades it in and starts the wiggle, and Hide undoes
 * this and closes it for good. LateUpdate repeats the placement.
 */
#include "game/tutorial/TutorialUIHand.h"

#include "engine/runtime/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "game/tutorial/HandTapComponent.h"
#include "game/tutorial/TutorialFades.h"

namespace Tutorial {

void TutorialUIHand::Start() {
    if (auto* group = _canvasGroup.Get()) group->SetAlpha(0);
}

void TutorialUIHand::Show(engine::Vector2 screenPoint) {
    // A closed hand is neither moved, faded nor wiggled again.
    if (_isClosed) return;
    placement_.Place(GetNode(), screenPoint);
    FadeIn(_canvasGroup.Get(), kFadeDuration);
    if (auto* tap = _scrollComponent.Get()) tap->StartWiggle();
}

void TutorialUIHand::LateUpdate() {
    placement_.PlaceAgain(GetNode());
}

void TutorialUIHand::Hide() {
    _isClosed = true;
    FadeOut(_canvasGroup.Get(), kFadeDuration);
    if (auto* tap = _scrollComponent.Get()) tap->StopWiggle();
}

void TutorialUIHandWithText::Show(engine::Vector2 screenPoint) {
    // The base may return early when closed; the caption's fade below does not depend on that.
    TutorialUIHand::Show(screenPoint);
    FadeIn(_text.Get(), kTextFadeDuration);
}

void TutorialUIHandWithText::Hide() {
    TutorialUIHand::Hide();
    // Zero duration: the caption gets no fade-out time, unlike the hand's 0.1 s.
    FadeOut(_text.Get(), 0);
}

}  // namespace Tutorial

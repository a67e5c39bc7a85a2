/*
 * Reads both tutorial stage flags from the locator on each call and keeps no copy.
 */
#include "game/ui/TutorialProgress.h"

#include "game/tutorial/TutorialLocator.h"

namespace UI {

bool TutorialProgress::FirstStage() {
    return Tutorial::TutorialLocator::FirstStage().Value();
}

bool TutorialProgress::SecondStage() {
    return Tutorial::TutorialLocator::SecondStage().Value();
}

}  // namespace UI

/*
 * Gives access to the saved stage flags and marks them done. The accessors go through Of, which
 * picks the locator's own flag or a fallback, and the setters pass that flag to Complete, which
 * changes, saves and commits it.
 */
#include "game/tutorial/TutorialLocator.h"

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace Tutorial {

namespace {
// One slot per stage, so asking for one stage's flag does not replace the fallback of another.
std::optional<TutorialLocator::Flag> firstFallback, secondFallback, thirdFallback;
}  // namespace

TutorialLocator::Flag& TutorialLocator::Of(Flag TutorialLocator::*flag, std::optional<Flag>& fallback,
                                           const char* name) {
    if (TutorialLocator* locator = Instance()) return locator->*flag;
    // Rebuilds the slot on each call; a reference kept from an earlier call therefore sees its
    // flag replaced.
    fallback.emplace(name);
    return *fallback;
}

TutorialLocator::Flag& TutorialLocator::FirstStage() {
    return Of(&TutorialLocator::_firstStageTutorial, firstFallback, "FirstStage");
}
TutorialLocator::Flag& TutorialLocator::SecondStage() {
    return Of(&TutorialLocator::_secondStageTutorial, secondFallback, "SecondStage");
}
TutorialLocator::Flag& TutorialLocator::ThirdStage() {
    return Of(&TutorialLocator::_thirdStageTutorial, thirdFallback, "ThirdStage");
}

void TutorialLocator::Complete(Flag& flag, const char* message) {
    // The order matters: Save must see the new value, and the flush must come after Save to
    // include it.
    flag.SetValue(true);
    flag.Save();
    // A finished stage must survive a crash right after it: commit now, not at the next pause.
    if (engine::KeyValueStore::HasCurrent()) engine::KeyValueStore::Current().Flush();
    engine::Log::Message("{}", message);
}

void TutorialLocator::SetFirstStageComplete() {
    Complete(FirstStage(), "FirstStageComplete");
}
void TutorialLocator::SetSecondStageComplete() {
    Complete(SecondStage(), "SecondStageComplete");
}
void TutorialLocator::SetThirdStageComplete() {
    Complete(ThirdStage(), "ThirdStageComplete");
}

}  // namespace Tutorial

#pragma once
// The tutorial's three saved "stage done" flags. Each moves once from false to true, at the end of
// its stage, and is saved at that moment; a fresh install reads all three false.
//
//   if (!TutorialLocator::FirstStage().Value()) ...
//   TutorialLocator::SetFirstStageComplete();
#include <optional>

#include "game/common/Singleton.h"
#include "game/progression/BoolDataValueSavable.h"

namespace Tutorial {

class TutorialLocator : public Singleton<TutorialLocator> {
public:
    using Flag = Common::SavableValues::BoolDataValueSavable;

    // The flags of the registered locator. Without one (a level tested on its own, a tool) each
    // call reads the saved value afresh, so nobody acts on a stale copy.
    static Flag& FirstStage();
    static Flag& SecondStage();
    static Flag& ThirdStage();

    // Sets the flag, saves it at once and logs "<Stage>Complete".
    static void SetFirstStageComplete();
    static void SetSecondStageComplete();
    static void SetThirdStageComplete();

private:
    static Flag& Of(Flag TutorialLocator::*flag, std::optional<Flag>& fallback, const char* name);
    static void Complete(Flag& flag, const char* message);

    Flag _firstStageTutorial{"FirstStage"};
    Flag _secondStageTutorial{"SecondStage"};
    Flag _thirdStageTutorial{"ThirdStage"};
};

}  // namespace Tutorial

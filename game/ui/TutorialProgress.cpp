#include "game/ui/TutorialProgress.h"

#include "game/progression/BoolDataValueSavable.h"

namespace UI {

bool TutorialProgress::FirstStage() {
    return Common::SavableValues::BoolDataValueSavable("FirstStage").Value();
}

bool TutorialProgress::SecondStage() {
    return Common::SavableValues::BoolDataValueSavable("SecondStage").Value();
}

}  // namespace UI

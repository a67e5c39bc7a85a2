#pragma once
// The tutorial's stage flags as the windows read them, through the tutorial's locator (which the
// tutorial sets as the player goes).
namespace UI {

struct TutorialProgress {
    static bool FirstStage();
    static bool SecondStage();
};

}  // namespace UI

#pragma once
// The tutorial's saved stage flags as the windows read them ("BoolDataValue FirstStage", ...),
// read fresh each time: the tutorial sets them as the player goes.
namespace UI {

struct TutorialProgress {
    static bool FirstStage();
    static bool SecondStage();
};

}  // namespace UI

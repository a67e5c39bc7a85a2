#pragma once
// Saved progress of a player past the tutorial, for scenario tests that are about something else:
// the first `stages` stages are stored as done, as the game itself saves them.
#include <string>

#include "engine/storage/KeyValueStore.h"

namespace testsupport {

inline void SaveTutorialStagesDone(engine::KeyValueStore& store, int stages = 3) {
    const char* names[] = {"FirstStage", "SecondStage", "ThirdStage"};
    for (int i = 0; i < stages && i < 3; ++i) store.SetInt(std::string("BoolDataValue ") + names[i], 1);
}

}  // namespace testsupport

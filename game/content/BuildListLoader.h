#pragma once
// The scene build list, content/scenes/build.json: {"scenes": [{"name": ..., "file": ...}]}, the
// start scene first and the game scene second, files relative to the content folder. Faults are
// ContentErrors naming the file and the JSON path.
#include <filesystem>
#include <vector>

#include "engine/runtime/SceneManager.h"

namespace game {

std::vector<engine::SceneDefinition> LoadBuildList(const std::filesystem::path& contentDir);

}  // namespace game

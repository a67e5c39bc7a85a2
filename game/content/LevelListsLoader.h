#pragma once
// Reads the two level lists. Every field is required and checked, and every level the lists name
// is checked too (the scene or template file exists, is valid content and carries a Level on its
// root), so a broken level fails when the game scene starts, before any progress is touched.
// Errors are engine::ContentError naming the file and the JSON path.
#include <string>
#include <string_view>

#include "game/infrastructure/ScenesContainer.h"
#include "game/infrastructure/TemplatesContainer.h"

namespace game {

inline constexpr std::string_view kScenesContainerFile = "levels/scenes.json";
inline constexpr std::string_view kTemplatesContainerFile = "levels/templates.json";

// {"isDebug": false, "debugSceneLevel": "scenes/levels/level01.json",
//  "scenes": [{"path": "scenes/levels/level01.json", "name": "Level01"}, ...]}
// Paths are relative to the content folder.
Infrastructure::ScenesContainer LoadScenesContainer(const std::string& file);

// {"isDebug": false, "debugLevel": {"name": "Level01", "file": "levels/templates/level01.json"} or null,
//  "levels": [{"name": "Level01", "file": "levels/templates/level01.json"}, ...]}
Infrastructure::TemplatesContainer LoadTemplatesContainer(const std::string& file);

}  // namespace game

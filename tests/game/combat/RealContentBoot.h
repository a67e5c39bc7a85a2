#pragma once
// What a test that boots the game on the real content needs besides a runtime: the shared assets
// forgotten on both ends, and the scene build list the program reads.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/runtime/SceneManager.h"
#include "engine/storage/JsonView.h"
#include "game/content/ContentRoot.h"
#include "game/infrastructure/ScenesContainer.h"
#include "game/infrastructure/TemplatesContainer.h"
#include "tests/game/entities/factories/ContentField.h"

namespace contenttest {

inline void ResetSharedContent() {
    ContentRootScope::Reset();
    Infrastructure::ScenesContainer::ResetInstance();
    Infrastructure::TemplatesContainer::ResetInstance();
}

inline std::vector<engine::SceneDefinition> RealBuildList() {
    const std::string file = game::ContentFile("scenes/build.json");
    const nlohmann::json doc = engine::JsonView::LoadFile(file);
    std::vector<engine::SceneDefinition> scenes;
    for (const engine::JsonView& entry : engine::JsonView(doc, file)["scenes"].Items())
        scenes.push_back({entry["name"].String(), game::ContentFile(entry["file"].String()), nullptr});
    return scenes;
}

}  // namespace contenttest

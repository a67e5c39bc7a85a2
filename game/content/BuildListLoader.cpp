/*
 * Turns the JSON scene list into scene definitions in file order, resolving each file against the
 * content folder and refusing a path that does not exist.
 */
#include "game/content/BuildListLoader.h"

#include "engine/storage/JsonView.h"

namespace game {

std::vector<engine::SceneDefinition> LoadBuildList(const std::filesystem::path& contentDir) {
    std::string file = (contentDir / "scenes" / "build.json").string();
    nlohmann::json doc = engine::JsonView::LoadFile(file);
    engine::JsonView root(doc, file);
    root.RequireOnly({"scenes"});
    std::vector<engine::SceneDefinition> scenes;
    for (const engine::JsonView& entry : root["scenes"].Items()) {
        entry.RequireOnly({"name", "file"});
        std::filesystem::path path = contentDir / entry["file"].NonEmptyString();
        if (!std::filesystem::exists(path)) entry["file"].Fail("no such file " + path.string());
        scenes.push_back({entry["name"].NonEmptyString(), path.string(), nullptr});
    }
    // Counted after the loop, so a fault in an entry is reported first; a list with one valid
    // scene still fails here.
    if (scenes.size() < 2) root["scenes"].Fail("expected the start scene and the game scene");
    return scenes;
}

}  // namespace game

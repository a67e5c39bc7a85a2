/*
 * Reads the scene list and the template list into their containers, opening each level file an
 * entry names on the way. A path first goes through ExistingContentFile, then the level document
 * is loaded and its nodes validated before the entry joins the container. Faults inside a level
 * file are raised on that document, while a missing file or a missing Level is raised on the list
 * entry that named it. The first fault throws, so a caller gets a complete container or none.
 */
#include "game/content/LevelListsLoader.h"

#include <filesystem>
#include <map>

#include "engine/runtime/NodeBuilder.h"
#include "engine/storage/JsonView.h"
#include "game/content/ContentRoot.h"

namespace game {

namespace {

// A node description whose root carries a Level: what every level scene root or template needs.
bool HasLevelComponent(const engine::JsonView& node) {
    // The shape is tested before each access, so an odd component entry is passed over here
    // instead of throwing; both callers run NodeBuilder::Validate on the node first. Only the
    // node's own components count, not those of its children.
    if (auto components = node.Optional("components"))
        for (const engine::JsonView& c : components->Items())
            if (c.IsObject() && c.Has("type") && c["type"].IsString() && c["type"].String() == "Level")
                return true;
    return false;
}

// The content file a list entry names, relative to the content folder; it must exist.
std::string ExistingContentFile(const engine::JsonView& path) {
    std::string relative = path.NonEmptyString();
    std::filesystem::path relativePath(relative);
    // Normalising first judges where the path ends up: "levels/a/../b.json" becomes
    // "levels/b.json" and passes, while "levels/../../x.json" becomes "../x.json" and fails.
    if (relativePath.is_absolute() || relativePath.lexically_normal().string().starts_with(".."))
        path.Fail("expected a path inside the content folder");
    std::string full = ContentFile(relative);
    // A folder at this path fails as well, not only a missing file.
    if (!std::filesystem::is_regular_file(full)) path.Fail("no such file " + full);
    return full;
}

void CheckLevelScene(const engine::JsonView& pathField, const std::string& file) {
    nlohmann::json document = engine::JsonView::LoadFile(file);
    engine::JsonView doc(document, file);
    doc.RequireOnly({"name", "nodes"});
    doc["name"].NonEmptyString();
    bool hasLevel = false;
    for (const engine::JsonView& node : doc["nodes"].Items()) {
        // Validation runs for each root node, also after a Level has been found; one root with a
        // Level is enough.
        engine::NodeBuilder::Validate(node);
        hasLevel = hasLevel || HasLevelComponent(node);
    }
    if (!hasLevel) pathField.Fail("the scene " + file + " has no root node with a Level component");
}

Infrastructure::LevelTemplate ReadTemplate(const engine::JsonView& entry) {
    entry.RequireOnly({"name", "file"});
    // Braced initialisation evaluates left to right, so a bad name is reported before a bad file.
    Infrastructure::LevelTemplate level{entry["name"].NonEmptyString(), ExistingContentFile(entry["file"])};
    nlohmann::json document = engine::JsonView::LoadFile(level.file);
    engine::JsonView root(document, level.file);
    // A template document is itself one node, unlike a scene with its "nodes" list, so the root is
    // validated directly.
    engine::NodeBuilder::Validate(root);
    if (!HasLevelComponent(root))
        entry["file"].Fail("the template " + level.file + " has no Level component on its root");
    return level;
}

}  // namespace

Infrastructure::ScenesContainer LoadScenesContainer(const std::string& file) {
    nlohmann::json document = engine::JsonView::LoadFile(file);
    engine::JsonView root(document, file);
    root.RequireOnly({"isDebug", "debugSceneLevel", "scenes"});
    Infrastructure::ScenesContainer container;
    container._isDebug = root["isDebug"].Bool();
    container._debugSceneLevel = root["debugSceneLevel"].String();
    engine::JsonView scenes = root["scenes"];
    if (scenes.Size() == 0) scenes.Fail("expected at least one level scene");
    for (const engine::JsonView& entry : scenes.Items()) {
        entry.RequireOnly({"path", "name"});
        Infrastructure::SceneReference scene;
        scene.ScenePath = entry["path"].NonEmptyString();
        scene.SceneName = entry["name"].NonEmptyString();
        CheckLevelScene(entry["path"], ExistingContentFile(entry["path"]));
        container._allScenes.push_back(std::move(scene));
    }
    // A debug run with no such scene would have nothing to load.
    if (container._isDebug) {
        // The match is on the exact text of the path, not on the scene's name or a normalised
        // path. With isDebug false this is skipped and debugSceneLevel need only be a string.
        bool found = false;
        for (const auto& scene : container._allScenes)
            found = found || scene.ScenePath == container._debugSceneLevel;
        if (!found) root["debugSceneLevel"].Fail("no level scene in \"scenes\" has this path");
    }
    return container;
}

Infrastructure::TemplatesContainer LoadTemplatesContainer(const std::string& file) {
    nlohmann::json document = engine::JsonView::LoadFile(file);
    engine::JsonView root(document, file);
    root.RequireOnly({"isDebug", "debugLevel", "levels"});
    Infrastructure::TemplatesContainer container;
    container.isDebug = root["isDebug"].Bool();
    engine::JsonView levels = root["levels"];
    if (levels.Size() == 0) levels.Fail("expected at least one level template");
    // One name is one template in the library: the same name for two files would load the wrong one.
    std::map<std::string, std::string> files;
    // The list and the debug level share this check and its map. emplace leaves an existing entry
    // alone, so it->second is the file that took the name first: "Level01" twice for one file
    // passes, "Level01" for a second file fails.
    auto add = [&](const engine::JsonView& entry) {
        Infrastructure::LevelTemplate level = ReadTemplate(entry);
        auto [it, added] = files.emplace(level.name, level.file);
        if (!added && it->second != level.file)
            entry["name"].Fail("the name \"" + level.name + "\" is already used for " + it->second);
        return level;
    };
    for (const engine::JsonView& entry : levels.Items()) container.levels.push_back(add(entry));
    engine::JsonView debug = root["debugLevel"];
    // A debug level that is given is checked in full even when isDebug is false.
    if (!debug.IsNull()) container.debugLevel = add(debug);
    // ReadTemplate refuses an empty name, so an empty one here means that debugLevel was null.
    if (container.isDebug && container.debugLevel.name.empty()) debug.Fail("a debug run needs a debug level");
    return container;
}

}  // namespace game

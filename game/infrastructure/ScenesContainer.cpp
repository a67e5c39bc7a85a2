/*
 * Keeps one shared list of level scenes, read on first use, and narrows it on request to those in
 * the running build. GetScenes matches each scene's file against the build list through
 * FindBuildIndex, and GetActiveSceneNames works from that result. Both return references to member
 * vectors that the next call refills, so a caller should copy what it wants to keep.
 */
#include "game/infrastructure/ScenesContainer.h"

#include <filesystem>
#include <memory>

#include "engine/runtime/Runtime.h"
#include "game/content/ContentRoot.h"
#include "game/content/LevelListsLoader.h"

namespace Infrastructure {

namespace {
std::unique_ptr<ScenesContainer>& Shared() {
    static std::unique_ptr<ScenesContainer> instance;
    return instance;
}

std::filesystem::path Normal(const std::string& path) {
    std::error_code ec;
    // With the error code overload a failed lookup does not throw; the path is then compared as
    // given. Normalizing is purely textual: "a/./b" equals "a/b", but symbolic links are not
    // resolved.
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return (ec ? std::filesystem::path(path) : absolute).lexically_normal();
}
}  // namespace

ScenesContainer& ScenesContainer::Instance() {
    auto& instance = Shared();
    if (!instance)
        instance = std::make_unique<ScenesContainer>(
            game::LoadScenesContainer(game::ContentFile(game::kScenesContainerFile)));
    return *instance;
}

void ScenesContainer::ResetInstance() {
    Shared().reset();
}

int FindBuildIndex(const engine::SceneManager& scenes, const std::string& contentPath) {
    std::filesystem::path wanted = Normal(game::ContentFile(contentPath));
    for (int i = 0; i < scenes.SceneCountInBuildSettings(); ++i) {
        const engine::SceneDefinition& def = scenes.Definition(i);
        if (!def.file.empty() && Normal(def.file) == wanted) return i;
    }
    return -1;
}

const std::vector<SceneReference>& ScenesContainer::GetScenes() {
    _sceneFields.clear();
    // Iterates by value so the build index goes into the copy and _allScenes stays as loaded.
    for (SceneReference scene : _allScenes) {
        scene.BuildIndex = engine::Runtime::HasCurrent()
                               ? FindBuildIndex(engine::Runtime::Current().Scenes(), scene.ScenePath)
                               : -1;
        if (scene.BuildIndex != -1) _sceneFields.push_back(std::move(scene));
    }
    return _sceneFields;
}

const std::vector<std::string>& ScenesContainer::GetActiveSceneNames() {
    GetScenes();
    _sceneNames.clear();
    for (const SceneReference& scene : _sceneFields) _sceneNames.push_back(scene.ScenePath);
    return _sceneNames;
}

}  // namespace Infrastructure

#pragma once
// The level scenes, in level order, and the debug switch that loads one fixed scene instead of
// the saved level. One shared instance, read from content/levels/scenes.json on first Instance().
#include <string>
#include <vector>

#include "game/infrastructure/SceneReference.h"

namespace engine {
class SceneManager;
}

namespace Infrastructure {

class ScenesContainer {
public:
    bool _isDebug = false;
    std::string _debugSceneLevel;  // scene path of the fixed scene
    std::vector<SceneReference> _allScenes;

    // The shared instance; a broken file throws engine::ContentError and leaves nothing loaded.
    static ScenesContainer& Instance();
    // Forgets the shared instance so the next Instance() reads the content again (tests, tools).
    static void ResetInstance();

    // The level scenes that are in the build, in order. Rebuilt on every call from the running
    // scene manager's build list, as the build may have changed since the list was read.
    const std::vector<SceneReference>& GetScenes();
    // Refreshes the scenes and lists their paths (developer tools).
    const std::vector<std::string>& GetActiveSceneNames();

private:
    std::vector<SceneReference> _sceneFields;
    std::vector<std::string> _sceneNames;
};

// The position of the scene file `contentPath` in the scene build list, or -1.
int FindBuildIndex(const engine::SceneManager& scenes, const std::string& contentPath);

}  // namespace Infrastructure

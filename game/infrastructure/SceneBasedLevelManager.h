#pragma once
// Loads each level as a scene added to the game scene, asynchronously. Raises OnLevelLoaded once
// the level's own loaded phase has run, so a start asked for on that signal never reaches the
// systems before their loaded phase.
#include "engine/core/Event.h"
#include "engine/runtime/SceneManager.h"
#include "game/infrastructure/LevelManagerBase.h"
#include "game/infrastructure/SceneReference.h"

namespace Infrastructure {

class ScenesContainer;

class SceneBasedLevelManager : public LevelManagerBase {
public:
    // The running level scene load, empty when none runs (or once the scene manager dropped it).
    static inline engine::Ref<engine::AsyncOperation> AsyncOperationBasedOnCurrentLevelScene;
    // Load progress 0..1, raised at the end of every frame of a load while anybody listens.
    static inline engine::Event<float> OnSceneChangeProgressChanged;

    int LevelCount() override;
    void LoadLevel() override;
    void LoadLevel(int id) override;
    void UnloadLevel(bool editor) override;

    const SceneReference& CurrentSceneReference() const { return _currentSceneReference; }

    void Awake() override;
    void OnDestroy() override;

private:
    void Load(const SceneReference& scene);
    void OnLoadCompleted(engine::AsyncOperation& operation);
    void LevelLoaded(engine::Scene& scene);
    void Level_OnLevelLoaded();
    engine::Routine ProgressSequence(engine::Ref<engine::AsyncOperation> operation);

    ScenesContainer* _scenesContainer = nullptr;
    SceneReference _currentSceneReference;
    engine::Ref<engine::Scene> loadedScene_;  // the level scene while it is open
    engine::SubscriptionToken completion_ = 0;
};

}  // namespace Infrastructure

/*
 * Loads levels as scenes added to the running game scene. LoadLevel unloads the old level, picks a
 * SceneReference and hands it to Load, which starts an asynchronous operation. When it completes,
 * OnLoadCompleted stores the scene and LevelLoaded finds its Level and subscribes to it.
 * OnLevelLoaded is raised once that level reports itself loaded. A routine reports progress
 * alongside.
 */
#include "game/infrastructure/SceneBasedLevelManager.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "game/gameplay/level/Level.h"
#include "game/infrastructure/ScenesContainer.h"
#include "game/progression/Statistics.h"

namespace Infrastructure {

void SceneBasedLevelManager::Awake() {
    _scenesContainer = &ScenesContainer::Instance();
}

int SceneBasedLevelManager::LevelCount() {
    return static_cast<int>(_scenesContainer->GetScenes().size());
}

// Reads the index from Statistics each time, so a win saved by IncreaseLevelNumber takes effect
// here.
void SceneBasedLevelManager::LoadLevel() {
    UnloadLevel(false);
    const auto& scenes = _scenesContainer->GetScenes();
    if (scenes.empty()) {
        engine::Log::Error("No level scene of the level list is in the scene build list");
        return;
    }
    _currentLevelIndex = Statistics::CurrentLevelIndex();
    // With 5 scenes, indices 0 to 4 are kept; 5 or -1 is replaced by 0, and the 0 is saved too.
    const int count = static_cast<int>(scenes.size());
    // A negative index (an edited store) wraps like one past the end.
    if (_currentLevelIndex > count - 1 || _currentLevelIndex < 0) {
        engine::Log::Warning("Saved level index {} is outside the {} level scenes; loading level 0",
                             _currentLevelIndex, count);
        Statistics::SetCurrentLevelIndex(0);
        _currentLevelIndex = 0;
    }
    const SceneReference* scene = &scenes[static_cast<std::size_t>(_currentLevelIndex)];
    // Debug mode swaps the scene but leaves _currentLevelIndex as saved, so a win still advances
    // from the saved level.
    if (_scenesContainer->_isDebug) {
        scene = nullptr;
        for (const SceneReference& s : scenes)
            if (s.ScenePath == _scenesContainer->_debugSceneLevel) {
                scene = &s;
                break;
            }
        if (!scene) {
            engine::Log::Error("The debug level scene '{}' is not in the build",
                               _scenesContainer->_debugSceneLevel);
            return;
        }
    }
    Load(*scene);
}

// Leaves _currentLevelIndex alone as well: winning a level opened by id advances from the index
// held before.
void SceneBasedLevelManager::LoadLevel(int id) {
    UnloadLevel(false);
    const auto& scenes = _scenesContainer->GetScenes();
    if (id < 0 || id >= static_cast<int>(scenes.size())) {
        engine::Log::Error("There is no level scene {} (the list has {})", id, scenes.size());
        return;
    }
    Load(scenes[static_cast<std::size_t>(id)]);
}

void SceneBasedLevelManager::Load(const SceneReference& scene) {
    _currentSceneReference = scene;
    auto& manager = engine::Runtime::Current().Scenes();
    if (engine::AsyncOperation* running = AsyncOperationBasedOnCurrentLevelScene.Get()) {
        // A newer load replaces the running one; its scene is closed when it arrives.
        running->Completed.Unsubscribe(completion_);
        // The manager's own handler was removed above, so the late scene does not become the
        // current level. This replacement captures the scene manager and not this component, so it
        // works after the component is destroyed.
        running->Completed.Subscribe([&manager](engine::AsyncOperation& op) {
            if (engine::Scene* arrived = op.GetScene()) manager.UnloadSceneAsync(*arrived);
        });
    }
    engine::AsyncOperation& operation =
        manager.LoadSceneAsync(scene.BuildIndex, engine::LoadSceneMode::Additive);
    AsyncOperationBasedOnCurrentLevelScene = &operation;
    StartRoutine(ProgressSequence(&operation));
    engine::Ref<SceneBasedLevelManager> self(this);
    // The returned id is what Load and OnLoadCompleted use to unsubscribe, so it must belong to
    // the operation stored above.
    completion_ = operation.Completed.Subscribe([self](engine::AsyncOperation& op) {
        if (SceneBasedLevelManager* manager = self.Get()) manager->OnLoadCompleted(op);
    });
}

// The Ref is taken by value so that the coroutine keeps its own copy across suspensions.
engine::Routine SceneBasedLevelManager::ProgressSequence(engine::Ref<engine::AsyncOperation> operation) {
    // The operation lives until the frame after it is done, so it is still there at the end of the
    // frame in which it completed; a manager torn down meanwhile ends the sequence.
    for (;;) {
        co_await engine::Wait::EndOfFrame();
        if (!operation) break;
        // Read before raising, so the finished operation's progress is still reported once before
        // the loop ends.
        const bool done = operation->IsDone();
        if (OnSceneChangeProgressChanged.HasListeners())
            OnSceneChangeProgressChanged.Raise(operation->Progress());
        if (done) break;
    }
}

void SceneBasedLevelManager::OnLoadCompleted(engine::AsyncOperation& operation) {
    operation.Completed.Unsubscribe(completion_);
    completion_ = 0;
    // Cleared if it still refers to this operation; a newer one stays tracked.
    if (AsyncOperationBasedOnCurrentLevelScene.Get() == &operation)
        AsyncOperationBasedOnCurrentLevelScene.Reset();
    loadedScene_ = operation.GetScene();
    if (engine::Scene* scene = loadedScene_.Get()) LevelLoaded(*scene);
}

void SceneBasedLevelManager::LevelLoaded(engine::Scene& scene) {
    // The scene just loaded, not any open scene: the previous level may still be unloading.
    _currentLevel = scene.FindFirstObjectOfType<Gameplay::Level>(true);
    // No loaded event is raised without a Level. The scene stays in loadedScene_, so the next
    // UnloadLevel closes it.
    if (!_currentLevel) {
        engine::Log::Error("Не найден компонент Level на подгружаемой сцене.");
        return;
    }
    ListenToCurrentLevel();
    Gameplay::Level* level = _currentLevel.Get();
    // The level's loaded phase may have finished before this handler runs. Subscribing then would
    // wait for an event already raised, so it is passed on at once.
    if (level->IsLoaded())
        OnLevelLoaded.Raise();
    else
        level->OnLevelLoaded.Subscribe(this, &SceneBasedLevelManager::Level_OnLevelLoaded);
}

// Unsubscribes before raising, so each load is announced once, even if a listener starts another
// load.
void SceneBasedLevelManager::Level_OnLevelLoaded() {
    if (Gameplay::Level* level = _currentLevel.Get())
        level->OnLevelLoaded.Unsubscribe(this, &SceneBasedLevelManager::Level_OnLevelLoaded);
    OnLevelLoaded.Raise();
}

void SceneBasedLevelManager::UnloadLevel(bool) {
    // A level unloaded before its loaded phase ended must not announce itself later.
    // ReleaseCurrentLevel drops the completed and losing handlers but not this one, which belongs
    // to this class.
    if (Gameplay::Level* level = _currentLevel.Get())
        level->OnLevelLoaded.Unsubscribe(this, &SceneBasedLevelManager::Level_OnLevelLoaded);
    ReleaseCurrentLevel();
    auto& manager = engine::Runtime::Current().Scenes();
    if (engine::Scene* scene = loadedScene_.Get()) manager.UnloadSceneAsync(*scene);
    // Unloading runs on asynchronously; forgetting the scene now keeps a second call from
    // requesting it again.
    loadedScene_.Reset();
}

void SceneBasedLevelManager::OnDestroy() {
    // The base removes the result handlers; the loaded handler is removed here.
    LevelManagerBase::OnDestroy();
    if (Gameplay::Level* level = _currentLevel.Get())
        level->OnLevelLoaded.Unsubscribe(this, &SceneBasedLevelManager::Level_OnLevelLoaded);
    // The scene manager may already have dropped the operation (shutdown); its handler checks
    // that this manager is alive, so only the reference is forgotten.
    AsyncOperationBasedOnCurrentLevelScene.Reset();
}

}  // namespace Infrastructure

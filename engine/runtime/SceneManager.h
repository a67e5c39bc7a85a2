#pragma once
// Scenes by build index: load one replacing the others, load additively over several frames with a
// progress value and a completion event, unload asynchronously, keep nodes across loads, and find
// the first object of a type among the loaded scenes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/runtime/Scene.h"

namespace engine {

// One entry of the build list: a content file describing the scene, or code that builds it.
struct SceneDefinition {
    std::string name;
    std::string file;                   // scene JSON (see NodeBuilder.h); empty when `build` is set
    std::function<void(Scene&)> build;  // optional: builds the scene in code (tests, generated levels)
};

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous load or unload. Owned by the scene manager until the frame after it
// completes; across frames hold a Ref<AsyncOperation>, which reads empty once the manager drops it.
class AsyncOperation : public Object {
public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    // The scene being loaded or unloaded; null once it is closed (an unload that finished, or a
    // scene that a single load closed first).
    Scene* GetScene() const { return scene_.Get(); }
    Event<AsyncOperation&> Completed;

private:
    friend class SceneManager;
    struct LoadState;
    float progress_ = 0;
    bool done_ = false;
    bool unload_ = false;
    LoadSceneMode mode_ = LoadSceneMode::Additive;
    int buildIndex_ = -1;
    Ref<Scene> scene_;
    std::shared_ptr<LoadState> load_;  // the file and the nodes still to build
};

class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    void SetBuildList(std::vector<SceneDefinition> scenes);
    int SceneCountInBuildSettings() const { return static_cast<int>(build_.size()); }
    const SceneDefinition& Definition(int buildIndex) const;

    // A new empty, loaded scene beside the open ones (tests and code-built worlds).
    Scene& CreateScene(std::string name);
    // Replaces every loaded scene (kept nodes stay) at the end of the current frame.
    void LoadScene(int buildIndex);
    // Loads now, replacing (Single) or beside (Additive) the open scenes. Used at boot and in tests.
    Scene& LoadSceneImmediate(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Builds the scene's nodes without waking any and throws them away: a broken scene file throws
    // its ContentError now (at boot, before the player's data is opened) instead of at its load.
    void CheckScene(int buildIndex);
    // Builds the scene over several frames, then activates it; progress goes 0 -> 1.
    AsyncOperation& LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Additive);
    AsyncOperation& UnloadSceneAsync(Scene& scene);

    std::size_t SceneCount() const { return scenes_.size(); }
    Scene& GetSceneAt(std::size_t i) const { return *scenes_[i]; }
    Scene* GetSceneByBuildIndex(int buildIndex) const;
    Scene* ActiveScene() const;
    // The scene that holds nodes kept across loads.
    Scene& PersistentScene();
    void DontDestroyOnLoad(Node& root);

    template <class T>
    T* FindFirstObjectOfType(bool includeInactive = false) const {
        for (const auto& s : scenes_)
            if (T* t = s->FindFirstObjectOfType<T>(includeInactive)) return t;
        if (persistent_)
            if (T* t = persistent_->FindFirstObjectOfType<T>(includeInactive)) return t;
        return nullptr;
    }

    // Raised after a scene's nodes are built and before any of them is activated (Awake), so a
    // composition root can inject the scene's components first.
    Event<Scene&> SceneBuilt;
    // Raised after a scene is loaded and active.
    Event<Scene&> SceneLoaded;

    // Driven by the runtime.
    void StepAsync();   // advance pending async operations (once per frame)
    void EndOfFrame();  // apply LoadScene requests, retire finished operations

private:
    std::unique_ptr<Scene> NewScene(int buildIndex);
    void BuildAll(Scene& scene, int buildIndex);
    void Activate(std::unique_ptr<Scene> scene, LoadSceneMode mode);
    void UnloadAllButPersistent();

    std::vector<SceneDefinition> build_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<AsyncOperation>> operations_;
    std::vector<std::unique_ptr<AsyncOperation>> retired_;
    int pendingLoad_ = -1;
};

}  // namespace engine

/*
 * Loads, activates and closes scenes: at once, at the end of the frame, or in steps spread over
 * several frames. A load makes a scene marked as not loaded, builds its nodes from a build
 * function or a JSON file, and hands it to Activate, which lists it and wakes its roots.
 * Runtime::Step calls StepAsync and later EndOfFrame in each frame; the first advances the queued
 * operations, the second retires finished ones and runs the load that LoadScene asked for.
 */
#include "engine/runtime/SceneManager.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/runtime/NodeBuilder.h"
#include "engine/runtime/Runtime.h"

namespace engine {

// What an asynchronous load keeps between frames.
struct AsyncOperation::LoadState {
    std::unique_ptr<Scene> scene;
    nlohmann::json document;
    std::string file;
    std::size_t next = 0;  // next root description to build
    std::size_t total = 0;
    bool parsed = false;
    // Kept across batches: each adds its roots here, and ResolveAll runs only after the last one.
    BuildContext context;
    std::vector<std::pair<Node*, bool>> roots;  // built roots and whether they want to be active
};

SceneManager::SceneManager() = default;

// Pending operations go first, then scenes from newest to oldest. The persistent scene goes last,
// so its nodes still exist while the others run their OnDestroy.
SceneManager::~SceneManager() {
    operations_.clear();
    retired_.clear();
    while (!scenes_.empty()) scenes_.pop_back();
    persistent_.reset();
}

void SceneManager::SetBuildList(std::vector<SceneDefinition> scenes) {
    build_ = std::move(scenes);
}

const SceneDefinition& SceneManager::Definition(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size()))
        throw ArgumentOutOfRangeError("buildIndex", "Scene with build index " + std::to_string(buildIndex) +
                                                        " is not in the build list");
    return build_[static_cast<std::size_t>(buildIndex)];
}

std::unique_ptr<Scene> SceneManager::NewScene(int buildIndex) {
    const SceneDefinition& def = Definition(buildIndex);
    auto scene = std::make_unique<Scene>(def.name, buildIndex);
    scene->loaded_ = false;  // nodes built now stay inactive until the scene is activated
    return scene;
}

namespace {
// Builds the descriptions in [from, to), so one caller can do them all and another a batch per
// frame; ctx and roots accumulate over the calls.
void BuildRoots(const JsonView& doc, Scene& scene, BuildContext& ctx, std::size_t from, std::size_t to,
                std::vector<std::pair<Node*, bool>>& roots) {
    JsonView nodes = doc["nodes"];
    for (std::size_t i = from; i < to; ++i) {
        bool wants = true;
        Node& n = NodeBuilder::Build(nodes.At(i), scene, nullptr, ctx, false, &wants);
        ctx.AddRootCandidate(&n);
        roots.emplace_back(&n, wants);
    }
}

void CheckSceneDocument(const JsonView& doc) {
    doc.RequireOnly({"name", "nodes"});
    doc["nodes"].Size();
}
}  // namespace

void SceneManager::BuildAll(Scene& scene, int buildIndex) {
    const SceneDefinition& def = Definition(buildIndex);
    // A build function takes precedence: when it is set, the file is not read.
    if (def.build) {
        def.build(scene);
        return;
    }
    nlohmann::json document = JsonView::LoadFile(def.file);
    JsonView doc(document, def.file);
    CheckSceneDocument(doc);
    BuildContext ctx;
    std::vector<std::pair<Node*, bool>> roots;
    BuildRoots(doc, scene, ctx, 0, doc["nodes"].Size(), roots);
    ctx.ResolveAll();
}

// In Single mode the old scenes close first, so their OnDestroy runs before anything in the new
// one wakes. SceneBuilt is raised with the scene listed but its roots not yet activated;
// SceneLoaded follows once they are.
void SceneManager::Activate(std::unique_ptr<Scene> scene, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) UnloadAllButPersistent();
    Scene& ref = *scene;
    scenes_.push_back(std::move(scene));
    SceneBuilt.Raise(ref);
    ref.loaded_ = true;
    // By index, because a waking component may create roots and make the vector reallocate.
    for (std::size_t i = 0; i < ref.roots_.size(); ++i) ref.roots_[i]->UpdateActiveInHierarchy(true);
    SceneLoaded.Raise(ref);
}

void SceneManager::UnloadAllButPersistent() {
    while (!scenes_.empty()) {
        // Unlisted before it dies, so callbacks run by its destruction no longer find it in
        // scenes_.
        std::unique_ptr<Scene> s = std::move(scenes_.back());
        scenes_.pop_back();
        s.reset();
    }
}

Scene& SceneManager::CreateScene(std::string name) {
    auto scene = std::make_unique<Scene>(std::move(name), -1);
    Scene& ref = *scene;
    scenes_.push_back(std::move(scene));
    return ref;
}

Scene& SceneManager::LoadSceneImmediate(int buildIndex, LoadSceneMode mode) {
    auto scene = NewScene(buildIndex);
    // Built in full before Activate closes any old scene, so an error while building is raised
    // with those still open.
    BuildAll(*scene, buildIndex);
    Scene& ref = *scene;
    Activate(std::move(scene), mode);
    return ref;
}

void SceneManager::CheckScene(int buildIndex) {
    std::unique_ptr<Scene> scene = NewScene(buildIndex);  // not loaded: nothing in it wakes
    BuildAll(*scene, buildIndex);
}

// Only notes the index; EndOfFrame does the load. A second call in the same frame replaces the
// first: after 1 and then 2, only 2 is loaded.
void SceneManager::LoadScene(int buildIndex) {
    Definition(buildIndex);  // fail now, where the caller is, for a bad index
    pendingLoad_ = buildIndex;
}

// The manager owns the operation. The returned reference survives growth of the list, which holds
// pointers, and ends one frame after the operation completes.
AsyncOperation& SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto op = std::make_unique<AsyncOperation>();
    op->buildIndex_ = buildIndex;
    op->mode_ = mode;
    op->load_ = std::make_shared<AsyncOperation::LoadState>();
    op->load_->scene = NewScene(buildIndex);
    op->scene_ = Ref<Scene>(op->load_->scene.get());
    AsyncOperation& ref = *op;
    operations_.push_back(std::move(op));
    return ref;
}

AsyncOperation& SceneManager::UnloadSceneAsync(Scene& scene) {
    auto op = std::make_unique<AsyncOperation>();
    op->unload_ = true;
    op->scene_ = Ref<Scene>(&scene);
    op->buildIndex_ = scene.BuildIndex();
    AsyncOperation& ref = *op;
    operations_.push_back(std::move(op));
    return ref;
}

// One step per frame: parse, then build about a quarter of the roots per frame, then activate.
void SceneManager::StepAsync() {
    // The size is read anew each time, so an operation queued by a callback gets its first step in
    // this same pass.
    for (std::size_t i = 0; i < operations_.size(); ++i) {
        AsyncOperation& op = *operations_[i];
        if (op.done_) continue;
        if (op.unload_) {
            // A scene closed meanwhile reads null and matches nothing, even a newer scene at its
            // address.
            Scene* target = op.scene_.Get();
            auto it = std::find_if(scenes_.begin(), scenes_.end(),
                                   [&](const auto& s) { return target && s.get() == target; });
            if (it != scenes_.end()) {
                std::unique_ptr<Scene> s = std::move(*it);
                scenes_.erase(it);
                s.reset();
            }
            // Reached even if the scene was not listed, so the operation still completes for
            // whoever waits on it.
            op.scene_.Reset();
            op.progress_ = 1;
            op.done_ = true;
            op.Completed.Raise(op);
            continue;
        }
        auto& st = *op.load_;
        const SceneDefinition& def = Definition(op.buildIndex_);
        if (!st.parsed) {
            st.parsed = true;
            if (def.build) {
                def.build(*st.scene);
                // The function built everything in one go; a total of 0 skips the batches, and the
                // next step activates the scene.
                st.total = 0;
            } else {
                st.file = def.file;
                st.document = JsonView::LoadFile(def.file);
                JsonView doc(st.document, st.file);
                CheckSceneDocument(doc);
                st.total = doc["nodes"].Size();
            }
            op.progress_ = 0.1f;
            continue;
        }
        if (st.next < st.total) {
            JsonView doc(st.document, st.file);
            // A quarter, rounded up. Ten roots give (10 + 3) / 4 = 3, so batches of 3, 3, 3 and 1,
            // with progress at 0.34, 0.58, 0.82 and 0.9.
            std::size_t batch = std::max<std::size_t>(1, (st.total + 3) / 4);
            std::size_t to = std::min(st.total, st.next + batch);
            BuildRoots(doc, *st.scene, st.context, st.next, to, st.roots);
            st.next = to;
            op.progress_ = 0.1f + 0.8f * static_cast<float>(st.next) / static_cast<float>(st.total);
            continue;
        }
        st.context.ResolveAll();
        op.progress_ = 0.9f;
        std::unique_ptr<Scene> scene = std::move(st.scene);
        op.scene_ = Ref<Scene>(scene.get());
        Activate(std::move(scene), op.mode_);
        op.progress_ = 1;
        op.done_ = true;
        op.Completed.Raise(op);
    }
}

void SceneManager::EndOfFrame() {
    retired_.clear();  // operations finished last frame: their callers had a whole frame
    for (auto it = operations_.begin(); it != operations_.end();) {
        if ((*it)->done_) {
            // Moves only the pointer, so callers' references stay valid until the next EndOfFrame
            // clears the list.
            retired_.push_back(std::move(*it));
            it = operations_.erase(it);
        } else {
            ++it;
        }
    }
    if (pendingLoad_ >= 0) {
        int index = pendingLoad_;
        // Reset before loading, so a LoadScene call made by a waking component is kept for the
        // next frame's end.
        pendingLoad_ = -1;
        LoadSceneImmediate(index, LoadSceneMode::Single);
    }
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) const {
    for (const auto& s : scenes_)
        if (s->BuildIndex() == buildIndex) return s.get();
    return nullptr;
}

// The oldest scene still listed, so an additive load does not change it while another is open.
Scene* SceneManager::ActiveScene() const {
    return scenes_.empty() ? nullptr : scenes_.front().get();
}

// Made on first use and kept out of scenes_, so Single loads leave it open and lookups by build
// index do not see it.
Scene& SceneManager::PersistentScene() {
    if (!persistent_) persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    return *persistent_;
}

void SceneManager::DontDestroyOnLoad(Node& node) {
    Node* root = &node;
    if (node.Parent()) {
        Log::Warning("DontDestroyOnLoad only works for root nodes; keeping the root of '{}'", node.Name());
        while (root->Parent()) root = root->Parent();
    }
    Scene& keep = PersistentScene();
    if (root->GetScene() == &keep) return;
    // Ownership moves but the nodes stay at their addresses, so pointers to them remain valid.
    std::unique_ptr<Node> owned = root->GetScene()->DetachRoot(root);
    keep.AdoptRoot(std::move(owned));
}

}  // namespace engine

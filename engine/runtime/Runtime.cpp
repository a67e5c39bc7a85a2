#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/runtime/RoutineScheduler.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/TimeScaleOwner.h"

namespace engine {

namespace {
Runtime* g_runtime = nullptr;
std::uint64_t g_serials = 0;
constexpr int kMaxFixedStepsPerFrame = 8;  // a long frame must not spiral into ever more steps
}  // namespace

Runtime::Runtime() : serial_(++g_serials) {
    assert(!g_runtime && "only one Runtime may exist at a time");
    g_runtime = this;
    Time::Reset();
    TimeScaleOwner::Reset();
    // Room for a level's components, so the first ones woken in a fight do not grow the lists.
    for (auto& list : behaviours_) list.reserve(512);
    pendingStart_.reserve(128);
    routines_ = std::make_unique<RoutineScheduler>();
    scenes_ = std::make_unique<SceneManager>();
}

Runtime::~Runtime() {
    scenes_.reset();  // runs every OnDisable/OnDestroy while services still exist
    routines_->StopAll();
    serial_ = 0;  // services go one by one now: each lookup asks the table
    while (!serviceOrder_.empty()) {
        // Services go in reverse of their written order; a later one may use an earlier one.
        auto it = std::find_if(services_.begin(), services_.end(),
                               [&](const auto& p) { return p.second == serviceOrder_.back().second.get(); });
        if (it != services_.end()) services_.erase(it);
        serviceOrder_.pop_back();
    }
    routines_.reset();
    g_runtime = nullptr;
}

Runtime& Runtime::Current() {
    assert(g_runtime && "no Runtime exists");
    return *g_runtime;
}

bool Runtime::HasCurrent() {
    return g_runtime != nullptr;
}

HookToken Runtime::AddHook(FramePhase phase, std::function<void()> fn, int order) {
    auto& list = hooks_[static_cast<int>(phase)];
    Hook hook{++nextHook_, order, creating_, std::move(fn)};
    auto at = std::upper_bound(list.begin(), list.end(), hook, [](const Hook& a, const Hook& b) {
        return a.order != b.order ? a.order < b.order : a.place < b.place;
    });
    list.insert(at, std::move(hook));
    return nextHook_;
}

void Runtime::AddService(int place, std::unique_ptr<RuntimeService> service) {
    auto at = std::upper_bound(serviceOrder_.begin(), serviceOrder_.end(), place,
                               [](int p, const auto& entry) { return p < entry.first; });
    serviceOrder_.emplace(at, place, std::move(service));
}

void Runtime::RemoveHook(HookToken token) {
    for (auto& list : hooks_)
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->token == token) {
                // Cleared, not erased: the phase may be running right now.
                it->fn = nullptr;
                it->token = 0;
                return;
            }
}

void Runtime::RunHooks(FramePhase phase) {
    Mark(phase);
    auto& list = hooks_[static_cast<int>(phase)];
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].fn) list[i].fn();
}

void Runtime::RegisterBehaviour(Component& c) {
    if (c.registered_) return;
    c.registered_ = true;
    for (int hook = 0; hook < 3; ++hook)
        if (c.frameHooks_ & (1 << hook)) {
            c.phaseIndex_[hook] = static_cast<std::int32_t>(behaviours_[hook].size());
            behaviours_[hook].push_back(&c);
        }
    if (!c.started_) pendingStart_.push_back(&c);
}

void Runtime::UnregisterBehaviour(Component& c) {
    if (!c.registered_) return;
    c.registered_ = false;
    for (int hook = 0; hook < 3; ++hook)
        if (c.phaseIndex_[hook] >= 0) {
            behaviours_[hook][static_cast<std::size_t>(c.phaseIndex_[hook])] = nullptr;
            c.phaseIndex_[hook] = -1;
        }
    for (auto& p : pendingStart_)
        if (p == &c) p = nullptr;
}

void Runtime::RunStarts() {
    // Start may enable more components; they are started in the same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c || c->started_ || !c->registered_) continue;
        c->started_ = true;
        c->Start();
    }
    pendingStart_.clear();
}

template <class F>
void Runtime::ForEachBehaviour(int hook, FramePhase phase, F&& f) {
    const std::vector<Component*>& list = behaviours_[hook];
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c && c->started_) {
            Mark(phase, c);
            f(*c);
        }
    }
}

void Runtime::Step(float unscaledDelta) {
    Time::BeginFrame(unscaledDelta);
    RunHooks(FramePhase::Input);

    Mark(FramePhase::Count);
    RunStarts();
    fixedAccumulator_ += Time::DeltaTime();
    const double fixed = Time::FixedDeltaTime();
    int steps = 0;
    while (fixedAccumulator_ + 1e-9 >= fixed) {
        fixedAccumulator_ -= fixed;
        if (++steps > kMaxFixedStepsPerFrame) {
            fixedAccumulator_ = 0;
            break;
        }
        Time::BeginFixedStep();
        ForEachBehaviour(0, FramePhase::FixedStep, [](Component& c) { c.FixedUpdate(); });
        RunHooks(FramePhase::FixedStep);
        Time::EndFixedStep();
    }

    Mark(FramePhase::Count);
    RunStarts();
    ForEachBehaviour(1, FramePhase::Update, [](Component& c) { c.Update(); });
    RunHooks(FramePhase::Update);
    Mark(FramePhase::Routines);
    routines_->ResumeFrame();
    RunHooks(FramePhase::Tweens);
    RunHooks(FramePhase::Animation);
    ForEachBehaviour(2, FramePhase::LateUpdate, [](Component& c) { c.LateUpdate(); });
    RunHooks(FramePhase::LateUpdate);
    RunHooks(FramePhase::Draw);

    Mark(FramePhase::EndOfFrame);
    routines_->ResumeEndOfFrame();
    RunHooks(FramePhase::EndOfFrame);
    scenes_->StepAsync();
    FlushDestroyed();
    scenes_->EndOfFrame();
    FlushDestroyed();

    // Drop holes left by disabled or destroyed components, and removed hooks.
    Mark(FramePhase::Count);
    for (int hook = 0; hook < 3; ++hook) {
        std::vector<Component*>& list = behaviours_[hook];
        std::size_t w = 0;
        for (std::size_t r = 0; r < list.size(); ++r)
            if (Component* c = list[r]) {
                c->phaseIndex_[hook] = static_cast<std::int32_t>(w);
                list[w++] = c;
            }
        list.resize(w);
    }
    for (auto& list : hooks_) std::erase_if(list, [](const Hook& h) { return h.token == 0; });
}

void Runtime::Run(int frames, float delta) {
    for (int i = 0; i < frames; ++i) Step(delta);
}

void Runtime::Destroy(Object& object) {
    if (auto* node = dynamic_cast<Node*>(&object)) {
        if (node->destroying_) return;
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (c->destroying_) return;
    }
    destroyQueue_.push_back(object.Id());
}

void Runtime::FlushDestroyed() {
    // OnDestroy handlers may queue more destruction; keep going until the queue is empty. Nodes hear
    // their goodbyes in queue order and leave their parents' lists together afterwards: one pass per
    // list instead of a search and an erase per node, so a frame destroying thousands stays linear.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        Object* o = Object::Find(destroyQueue_[i]);
        if (!o) continue;
        auto* node = dynamic_cast<Node*>(o);
        if (!node) {
            DestroyImmediate(*o);
        } else if (!node->destroying_) {
            DestroyNodeNow(*node);
            detachQueue_.push_back(node->Id());
        }
    }
    destroyQueue_.clear();
    for (ObjectId id : detachQueue_) {
        // Gone already when an ancestor was destroyed at once meanwhile, or left with a sibling.
        auto* node = static_cast<Node*>(Object::Find(id));
        if (!node) continue;
        auto& list = node->parent_ ? node->parent_->children_ : node->scene_->roots_;
        // Every node still listed while destroying belongs to this flush: nothing else is mid-way.
        std::size_t kept = 0;
        for (std::size_t r = 0; r < list.size(); ++r) {
            if (list[r]->destroying_) {
                graveyard_.push_back(std::move(list[r]));
                continue;
            }
            if (kept != r) list[kept] = std::move(list[r]);
            ++kept;
        }
        list.erase(list.begin() + std::ptrdiff_t(kept), list.end());
        graveyard_.clear();  // frees them with their subtrees
    }
    detachQueue_.clear();
}

// Goodbye callbacks of one component: its routines stop, OnDisable if it was enabled, OnDestroy if
// it ever woke. Nothing is freed here.
void Runtime::DestroyComponentNow(Component& c) {
    c.destroying_ = true;
    routines_->StopAllOwnedBy(c.Id());
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        UnregisterBehaviour(c);
        c.OnDisable();
    }
    UnregisterBehaviour(c);
    if (c.awoken_) c.OnDestroy();
}

// Children first, then the node's own components (the reverse of activation).
void Runtime::DestroyNodeNow(Node& node) {
    node.destroying_ = true;
    for (std::size_t i = node.children_.size(); i-- > 0;) {
        Node& child = *node.children_[i];
        if (!child.destroying_) DestroyNodeNow(child);
    }
    for (std::size_t i = 0; i < node.components_.size(); ++i)
        if (Component* c = node.components_[i].get(); c && !c->destroying_) DestroyComponentNow(*c);
    node.activeInHierarchy_ = false;
}

void Runtime::DestroyImmediate(Object& object) {
    if (auto* node = dynamic_cast<Node*>(&object)) {
        if (node->destroying_) return;
        DestroyNodeNow(*node);
        // Only the top of the destroyed subtree is detached; its children go with it.
        std::unique_ptr<Node> owned =
            node->parent_ ? node->parent_->DetachChild(node) : node->scene_->DetachRoot(node);
        owned.reset();
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (c->destroying_) return;
        DestroyComponentNow(*c);
        auto& list = c->node_->components_;
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
        if (it != list.end()) {
            std::unique_ptr<Component> owned = std::move(*it);
            list.erase(it);
        }
    }
}

}  // namespace engine

#pragma once
// A behaviour on a node. The engine calls its hooks in one fixed order (see Lifecycle.h):
//   Awake (once, when first active) -> OnEnable -> Start (once, before its first Update or
//   FixedUpdate) -> FixedUpdate* / Update* / LateUpdate* -> OnDisable -> OnDestroy.
// Components are owned by their node; refer to them from elsewhere through Ref<T>.
#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"

namespace engine {

class Node;

class Component : public Object {
public:
    ~Component() override;

    Node& GetNode() const { return *node_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on a node that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool IsDestroying() const { return destroying_; }

    // Starts a routine owned by this component: it runs at once up to its first wait, and is
    // stopped when the component is destroyed, disabled through its node's deactivation, or stopped.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    // Calls `action` after `seconds` of scaled time (a delayed call of the object's own operation).
    RoutineHandle Invoke(std::function<void()> action, float seconds);

    // Hooks. Protected in spirit, public so engine modules and tests can drive them uniformly.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Built ahead of need (TemplateLibrary::Prepare, for a stock): called once on every component of
    // the instance when its build is complete, while it waits inactive, before any injection or
    // Awake. For taking now what waking would otherwise allocate and that depends only on the
    // instance's own tree (material instances, animation bindings); a fresh build never calls it.
    virtual void OnPrepared() {}

    // Which of the per-frame hooks a component type overrides (all when it cannot be told), so the
    // frame calls only those: most components (renderers, colliders...) have none.
    enum FrameHook : std::uint8_t {
        kFixedUpdateHook = 1,
        kUpdateHook = 2,
        kLateUpdateHook = 4,
        kAllFrameHooks = 7
    };
    template <class T>
    static constexpr std::uint8_t FrameHooksOf();

private:
    friend class Node;
    friend class Runtime;
    friend class ComponentRegistry;

    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroying_ = false;
    bool registered_ = false;  // in the runtime's behaviours (enabled and active)
    std::uint8_t frameHooks_ = kAllFrameHooks;
    std::int32_t phaseIndex_[3] = {-1, -1, -1};  // slot in each of the runtime's per-hook lists
};

// A type whose hook is still Component's own names it with Component's member type; an override (in
// T or a base between) names its own class. A hook not visible from here (declared private) is
// taken to be overridden.
template <class T>
constexpr std::uint8_t Component::FrameHooksOf() {
    using Hook = void (Component::*)();
    std::uint8_t hooks = 0;
    if constexpr (requires { &T::FixedUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Hook>) hooks |= kFixedUpdateHook;
    } else {
        hooks |= kFixedUpdateHook;
    }
    if constexpr (requires { &T::Update; }) {
        if constexpr (!std::is_same_v<decltype(&T::Update), Hook>) hooks |= kUpdateHook;
    } else {
        hooks |= kUpdateHook;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Hook>) hooks |= kLateUpdateHook;
    } else {
        hooks |= kLateUpdateHook;
    }
    return hooks;
}

}  // namespace engine

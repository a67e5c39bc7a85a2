#pragma once
// A behaviour on a node. The engine calls its hooks in one fixed order (see Lifecycle.h):
//   Awake (once, when first active) -> OnEnable -> Start (once, before its first Update or
//   FixedUpdate) -> FixedUpdate* / Update* / LateUpdate* -> OnDisable -> OnDestroy.
// Components are owned by their node; refer to them from elsewhere through Ref<T>.
#include <functional>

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

private:
    friend class Node;
    friend class Runtime;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroying_ = false;
    std::int32_t registryIndex_ = -1;  // slot in the runtime's behaviour list
};

}  // namespace engine

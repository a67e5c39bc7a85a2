#pragma once
// The running engine: scenes, the frame loop, routines, deferred destruction and the per-run
// services of engine modules (physics world, navigation, animation, tweens...).
//
// One frame (Step), in this order:
//   1. Input hooks
//   2. Pending Start() calls, then fixed steps while the scaled accumulator allows
//      (each: FixedUpdate of components, then FixedStep hooks: physics, triggers)
//   3. Pending Start() calls, Update of components, then Update hooks (navigation)
//   4. Routines waiting for a frame, seconds or a condition
//   5. Tweens hooks
//   6. Animation hooks
//   7. LateUpdate of components, then LateUpdate hooks
//   8. Draw hooks
//   9. End of frame: end-of-frame routines, async scene steps, deferred destruction, scene loads
// Components added during a phase first run in the next frame.
//
// Within a phase, hooks run by their `order`, then by the written place of the service that added
// them (ServiceOrder below), then in the order they were added. So the frame does not depend on
// which code touched a service first.
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/FrameProbe.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"

namespace engine {

enum class FramePhase {
    Input,
    FixedStep,
    Update,
    Routines,
    Tweens,
    Animation,
    LateUpdate,
    Draw,
    EndOfFrame,
    Count
};

class RoutineScheduler;

// The engine's services in their written order: libraries first, then the order of the frame.
// A service names its place with `static constexpr ServiceOrder kServiceOrder`; hooks it adds while
// it is being created take that place, and services are destroyed in reverse of it. Services
// without a place (the game's) come after all of these, in the order they were first used.
enum class ServiceOrder : int {
    Templates,
    Materials,
    AnimatorControllers,
    EffectLibrary,
    Input,
    Physics,
    Navigation,
    Tweens,
    Animation,
    Effects,
    Render,
    Unlisted = 1000
};

// Base of the per-run services engine modules keep in the runtime.
class RuntimeService {
public:
    virtual ~RuntimeService() = default;
};

using HookToken = std::uint64_t;

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime of this process (exactly one exists at a time).
    static Runtime& Current();
    static bool HasCurrent();

    SceneManager& Scenes() { return *scenes_; }
    RoutineScheduler& Routines() { return *routines_; }

    // Advances one whole frame by `unscaledDelta` seconds of real time.
    void Step(float unscaledDelta);
    // Headless convenience: `frames` frames of `delta` each.
    void Run(int frames, float delta = 1.0f / 60.0f);

    // Engine modules hook into the frame; lower `order` runs first within a phase.
    HookToken AddHook(FramePhase phase, std::function<void()> fn, int order = 0);
    void RemoveHook(HookToken token);

    // Watches the frames from now on (null stops it); the probe must outlive its use.
    void SetProbe(FrameProbe* probe) { probe_ = probe; }

    // Destruction at the end of the frame (or now). Works for nodes and components.
    void Destroy(Object& object);
    void DestroyImmediate(Object& object);

    // Per-run service of an engine module, created on first use, destroyed after all scenes in
    // reverse of the written order.
    template <class T>
    T& Service() {
        ServiceSlot& slot = SlotOf<T>();
        if (slot.serial == serial_ && serial_ != 0) return *static_cast<T*>(slot.service);
        auto it = services_.find(std::type_index(typeid(T)));
        if (it != services_.end()) return static_cast<T&>(*Remember(slot, it->second));
        constexpr int place = PlaceOf<T>();
        const int outer = creating_;
        creating_ = place;
        std::unique_ptr<T> owned;
        try {
            owned = std::make_unique<T>();
        } catch (...) {
            creating_ = outer;
            throw;
        }
        creating_ = outer;
        T& ref = *owned;
        services_.emplace(std::type_index(typeid(T)), owned.get());
        AddService(place, std::move(owned));
        Remember(slot, &ref);
        return ref;
    }
    template <class T>
    T* FindService() {
        ServiceSlot& slot = SlotOf<T>();
        if (slot.serial == serial_ && serial_ != 0) return static_cast<T*>(slot.service);
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(Remember(slot, it->second));
    }

private:
    friend class Node;
    friend class Component;
    struct Hook {
        HookToken token;
        int order;
        int place;  // ServiceOrder of the service that added it
        std::function<void()> fn;
    };

    // Services are looked up many times a frame: each type remembers where it found its service,
    // for the runtime of that serial (a new runtime, even at the same address, has another one).
    struct ServiceSlot {
        std::uint64_t serial = 0;
        RuntimeService* service = nullptr;
    };
    template <class T>
    static ServiceSlot& SlotOf() {
        static ServiceSlot slot;
        return slot;
    }
    RuntimeService* Remember(ServiceSlot& slot, RuntimeService* service) {
        if (serial_ != 0) slot = {serial_, service};
        return service;
    }

    template <class T>
    static constexpr int PlaceOf() {
        if constexpr (requires { T::kServiceOrder; })
            return static_cast<int>(T::kServiceOrder);
        else
            return static_cast<int>(ServiceOrder::Unlisted);
    }
    void AddService(int place, std::unique_ptr<RuntimeService> service);

    void RegisterBehaviour(Component& c);
    void UnregisterBehaviour(Component& c);
    void RunStarts();
    void RunHooks(FramePhase phase);
    template <class F>
    void ForEachBehaviour(int hook, FramePhase phase, F&& f);
    void Mark(FramePhase phase, const Component* c = nullptr) {
        if (probe_) probe_->Mark(phase, c);
    }
    void FlushDestroyed();
    void DestroyNodeNow(Node& node);
    void DestroyComponentNow(Component& c);

    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<RoutineScheduler> routines_;
    // Enabled + active components whose type has each frame hook (fixed, update, late), in the
    // order they were enabled; holes are null.
    std::vector<Component*> behaviours_[3];
    std::vector<Component*> pendingStart_;
    std::vector<ObjectId> destroyQueue_;
    std::vector<ObjectId> detachQueue_;  // nodes told of their destruction, still listed
    std::vector<std::unique_ptr<Node>> graveyard_;
    std::vector<Hook> hooks_[static_cast<int>(FramePhase::Count)];
    HookToken nextHook_ = 0;
    double fixedAccumulator_ = 0;
    FrameProbe* probe_ = nullptr;
    std::unordered_map<std::type_index, RuntimeService*> services_;
    std::vector<std::pair<int, std::unique_ptr<RuntimeService>>> serviceOrder_;  // by place
    int creating_ = static_cast<int>(ServiceOrder::Unlisted);  // place of the service being built
    std::uint64_t serial_;  // 0 while services are torn down: nothing is remembered then
};

// Shorthands for the common calls.
inline void Destroy(Object& object) {
    Runtime::Current().Destroy(object);
}
inline void DestroyImmediate(Object& object) {
    Runtime::Current().DestroyImmediate(object);
}

}  // namespace engine

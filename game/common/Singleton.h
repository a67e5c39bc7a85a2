#pragma once
// A scene component of which one instance is registered and reachable through T::Instance(). A
// second instance logs a warning and stays unregistered (it is not destroyed: the scene may still
// hold references to it); the registered one unregisters when it is destroyed.
//
//   class HandUI : public Singleton<HandUI> { ... };   // Awake/OnDestroy overrides call the base
#include "engine/core/Log.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SceneManager.h"

template <class T>
class Singleton : public engine::Component {
public:
    static constexpr const char* kSecondInstanceMessage =
        "[Singleton] Trying to instantiate a second instance of a singleton class.";

    // The registered instance; before any has woken, the first active one among the loaded scenes
    // (which is then registered). Null when there is none.
    static T* Instance() {
        if (T* instance = instance_.Get()) return instance;
        if (!engine::Runtime::HasCurrent()) return nullptr;
        T* found = engine::Runtime::Current().Scenes().template FindFirstObjectOfType<T>();
        if (found) instance_ = found;
        return found;
    }

    void Awake() override {
        T* registered = instance_.Get();
        if (registered && static_cast<Singleton*>(registered) != this) {
            engine::Log::Warning("{}", kSecondInstanceMessage);
            return;
        }
        instance_ = static_cast<T*>(this);
    }

    void OnDestroy() override {
        if (static_cast<Singleton*>(instance_.GetUnchecked()) == this) instance_.Reset();
    }

private:
    static inline engine::Ref<T> instance_;
};

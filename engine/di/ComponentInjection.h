#pragma once
// Construct injection for scene components. A component type registers its Construct once (next
// to its ComponentRegistry entry); then every instance built from content gets it called from the
// right scope before it wakes:
//
//   di::RegisterConstruct<Enemy>(&Enemy::Construct);
//   auto inject = di::MakeInjector(levelScope);                  // a ComponentVisitor
//   templates.Instantiate("units/Enemy", parent, p, r, &inject);  // or levelScope.InstantiateTemplate(...)
//   scenes.SceneBuilt.Subscribe([&](Scene& s) { di::InjectScene(gameScope, s); });
//
// Look-up is by the component's exact type: a derived type registers its own Construct (which
// may call its base's).
#include <cstdint>
#include <functional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "engine/di/Container.h"

namespace engine {
class Component;
}

namespace engine::di {

using ConstructFunction = std::function<void(Container&, Component&)>;

class ConstructRegistry {
public:
    static ConstructRegistry& Instance();

    // Registers (or replaces) the Construct of component type T.
    template <class T, class C, class R, class... A>
    void Register(R (C::*method)(A...)) {
        static_assert(std::is_base_of_v<Component, T>, "RegisterConstruct is for components");
        static_assert(std::is_base_of_v<C, T>, "the method must belong to T or a base of it");
        functions_[std::type_index(typeid(T))] = [method](Container& scope, Component& component) {
            scope.Inject(static_cast<T&>(component), method);
        };
        ++version_;
    }
    // The Construct registered for exactly this component's type, or null.
    const ConstructFunction* Find(const Component& component) const;
    // What injecting a component of this type takes: its Construct, or (without one) the type's
    // name when it declares a Construct all the same. Kept per type: the tables above hash type
    // names, and a spawn injects dozens of components.
    struct Answer {
        const ConstructFunction* construct = nullptr;
        const std::string* unregistered = nullptr;
    };
    Answer Lookup(const Component& component) const;

private:
    std::unordered_map<std::type_index, ConstructFunction> functions_;
    struct Kept {
        Answer answer;
        std::uint64_t version, declarations;
    };
    mutable std::unordered_map<const std::type_info*, Kept> kept_;
    std::uint64_t version_ = 0;
};

template <class T, class C, class R, class... A>
void RegisterConstruct(R (C::*method)(A...)) {
    ConstructRegistry::Instance().Register<T>(method);
}

// Calls the registered Construct of `component` from `scope`; false when its type has none.
// Throws InvalidOperationError when the type declares (or inherits) a Construct that was never
// registered: such a component would otherwise run without its dependencies.
bool InjectComponent(Container& scope, Component& component);
// Every component of the tree, parents before children, inactive nodes included.
void InjectTree(Container& scope, Node& root);
// Every component of every root of the scene (for SceneManager::SceneBuilt).
void InjectScene(Container& scope, Scene& scene);
// A ComponentVisitor for TemplateLibrary::Instantiate that injects from `scope` (which must
// outlive it).
std::function<void(Component&)> MakeInjector(Container& scope);

}  // namespace engine::di

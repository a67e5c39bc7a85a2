/*
 * Calls the registered Construct method of scene components with dependencies from a container.
 * InjectComponent is the centre: the tree and scene walks, and the visitors made by MakeInjector,
 * all end there. It asks the registry, which keeps its answer per exact type. The Container
 * members defined here pass such a visitor to the TemplateLibrary, so spawned nodes get their
 * dependencies from the scope they were spawned through.
 */
#include "engine/di/ComponentInjection.h"

#include "engine/core/Errors.h"
#include "engine/runtime/ConstructDeclarations.h"
#include "engine/runtime/NodeBuilder.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/TemplateLibrary.h"

namespace engine::di {

ConstructRegistry& ConstructRegistry::Instance() {
    static ConstructRegistry registry;
    return registry;
}

const ConstructFunction* ConstructRegistry::Find(const Component& component) const {
    // typeid on a reference gives the object's run-time type, so a derived component does not find
    // its base's entry.
    auto it = functions_.find(std::type_index(typeid(component)));
    return it == functions_.end() ? nullptr : &it->second;
}

ConstructRegistry::Answer ConstructRegistry::Lookup(const Component& component) const {
    const std::type_info& type = typeid(component);
    const std::uint64_t declarations = ConstructDeclarations::Version();
    auto it = kept_.find(&type);
    // A kept answer holds only while neither the registrations nor the declarations have changed.
    // Without both checks, a type once found to have no Construct would stay that way after a late
    // registration.
    if (it != kept_.end() && it->second.version == version_ && it->second.declarations == declarations)
        return it->second.answer;
    Answer answer{Find(component), nullptr};
    if (!answer.construct) answer.unregistered = ConstructDeclarations::Find(type);
    // The answer may point into functions_; unordered_map elements do not move when the table
    // grows, so that pointer survives later additions.
    kept_[&type] = {answer, version_, declarations};
    return answer;
}

bool InjectComponent(Container& scope, Component& component) {
    const ConstructRegistry::Answer found = ConstructRegistry::Instance().Lookup(component);
    const ConstructFunction* construct = found.construct;
    if (!construct) {
        // No Construct at all is normal and returns false; one that is declared but unregistered
        // is an error.
        if (const std::string* name = found.unregistered)
            throw InvalidOperationError("Component \"" + *name +
                                        "\" has a Construct that was never registered: call "
                                        "di::RegisterConstruct<" +
                                        *name + "> beside its component registration");
        return false;
    }
    (*construct)(scope, component);
    return true;
}

void InjectTree(Container& scope, Node& root) {
    // The result is ignored, so components without a Construct are passed over, but an exception
    // ends the walk with later components not injected.
    NodeBuilder::VisitComponents(root, [&](Component& c) { InjectComponent(scope, c); });
}

void InjectScene(Container& scope, Scene& scene) {
    // By index: a Construct may add roots (it should not, but must not break the walk).
    for (std::size_t i = 0; i < scene.Roots().size(); ++i) InjectTree(scope, *scene.Roots()[i]);
}

std::function<void(Component&)> MakeInjector(Container& scope) {
    return [&scope](Component& c) { InjectComponent(scope, c); };
}

Node& Container::InstantiateTemplate(const std::string& name, Node* parent, Vector3 position,
                                     Quaternion rotation) {
    // Checked first, so an unusable scope is reported before any node is created.
    CheckUsable(nullptr, ("instantiate template \"" + name + "\"").c_str());
    // The visitor is a local passed by address, so it is valid only during this call.
    ComponentVisitor inject = MakeInjector(*this);
    return Runtime::Current().Service<TemplateLibrary>().Instantiate(name, parent, position, rotation,
                                                                     &inject);
}

Node& Container::InstantiateTemplate(const std::string& name, Scene& scene, Vector3 position,
                                     Quaternion rotation) {
    CheckUsable(nullptr, ("instantiate template \"" + name + "\"").c_str());
    ComponentVisitor inject = MakeInjector(*this);
    return Runtime::Current().Service<TemplateLibrary>().Instantiate(name, scene, position, rotation,
                                                                     &inject);
}

void Container::ActivatePrepared(Node& root, bool wantsActive, Node* parent, Vector3 position,
                                 Quaternion rotation) {
    // The message only when it fails: a spawn in the fight wakes one, and should not allocate for it.
    if (destroyed_) CheckUsable(nullptr, ("activate a prepared \"" + root.Name() + "\"").c_str());
    ComponentVisitor inject = MakeInjector(*this);
    // The root already exists here, so its components are injected at activation and not at
    // instantiation.
    TemplateLibrary::Activate(root, wantsActive, parent, position, rotation, &inject);
}

}  // namespace engine::di

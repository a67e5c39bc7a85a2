#pragma once
// Content fields that name a node whose component implements an interface (the interface itself
// is not a scene object, so the plain Ref<T> field reader cannot take it).
#include <functional>
#include <string>

#include "engine/runtime/ComponentRegistry.h"
#include "engine/runtime/Node.h"

namespace Infrastructure {

// The first component on `node` that implements I, with the component as the owner of the Ref.
template <class I>
engine::Ref<I> FindInterface(const engine::Node& node) {
    for (const auto& component : node.Components())
        if (auto* found = dynamic_cast<I*>(component.get()); found && !component->IsDestroying())
            return engine::Ref<I>(found, *component);
    return {};
}

// A field reader for `member`: a node path (or null), resolved once every node of the build exists.
template <class I, class T>
std::function<void(T&, const engine::JsonView&, engine::BuildContext&)> InterfaceField(
    engine::Ref<I> T::*member) {
    return [member](T& target, const engine::JsonView& value, engine::BuildContext& ctx) {
        if (value.IsNull()) {
            target.*member = {};
            return;
        }
        std::string path = value.String();
        engine::JsonView where = value;
        engine::Ref<I>* slot = &(target.*member);
        ctx.Defer([slot, path, where, &ctx] {
            engine::Node* node = ctx.FindNode(path);
            if (!node) where.Fail("no node \"" + path + "\"");
            *slot = FindInterface<I>(*node);
            if (!*slot) where.Fail("node \"" + path + "\" has no component of the expected kind");
        });
    };
}

}  // namespace Infrastructure

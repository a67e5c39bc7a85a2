/*
 * Looks up component types and their fields by name, and turns node paths into nodes while one
 * scene or template is being built. References met in content are queued as fixups because their
 * targets may not exist yet. ResolveAll drains that queue, and reference fixups come back through
 * FindNode, so it has to run after the last node is made.
 */
#include "engine/runtime/ComponentRegistry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = types_.find(std::string(name));
    return it == types_.end() ? nullptr : &it->second;
}

const ComponentField* ComponentType::FindField(std::string_view field) const {
    for (const ComponentField& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

Node* BuildContext::FindNode(std::string_view path) const {
    if (path.empty() || path == ".") return root_;
    if (!roots_.empty()) {
        // With root candidates, "Camp/Door" picks the first candidate named "Camp" and looks for
        // "Door" beneath it.
        auto slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        for (Node* r : roots_)
            if (r->Name() == first)
                return slash == std::string_view::npos ? r : r->Find(path.substr(slash + 1));
        return nullptr;
    }
    return root_ ? root_->Find(path) : nullptr;
}

void BuildContext::ResolveAll() {
    // A fixup may not add fixups, but guard by index anyway.
    for (std::size_t i = 0; i < fixups_.size(); ++i) {
        if (fixups_[i].fix) {
            const Deferred d = fixups_[i];  // a copy: safe even if the list moves meanwhile
            d.fix(d.slot, d.data.get(), *this);
        } else {
            fixups_[i].closure();
        }
    }
    fixups_.clear();
}

}  // namespace engine

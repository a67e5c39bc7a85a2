/*
 * Turns a request for a type into an object, using per-scope lists of bindings that point to
 * shared providers. The lookup climbs from the asking scope to the nearest one that binds the
 * type; that owner returns its stored instance or creates one, with dependencies looked up from
 * the owner. Build comes after binding: it checks the dependency graph, then creates the non-lazy
 * objects. Destroy takes down child scopes, then owned objects. A thread-local path of resolutions
 * in progress feeds the error messages and cycle reports.
 */
#include "engine/di/Container.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace engine::di {

namespace {

// concrete may be null, as Describe allows for. provider is null in the entries Inject and
// Instantiate push, so a cycle search never matches them.
struct PathEntry {
    TypeId contract;
    TypeId concrete;
    const detail::Provider* provider;
    bool construct;
};

// What is being resolved right now, outermost first. One per thread: a resolution may cross scopes
// (and even separate containers) and the message should still show the whole chain.
thread_local std::vector<PathEntry> g_path;

// IFoo bound to Foo reads "IFoo (Foo)", Foo bound to itself "Foo", and a Construct call "Construct
// of Foo".
std::string Describe(const PathEntry& e) {
    if (e.construct) return "Construct of " + std::string(e.contract->name);
    std::string text(e.contract->name);
    if (e.concrete && e.concrete != e.contract) text += " (" + std::string(e.concrete->name) + ")";
    return text;
}

std::string Chain(const std::vector<PathEntry>& path, std::size_t from = 0) {
    std::string text;
    for (std::size_t i = from; i < path.size(); ++i) {
        if (!text.empty()) text += " -> ";
        text += Describe(path[i]);
    }
    return text;
}

std::string TypeName(TypeId type) {
    return std::string(type->name);
}

}  // namespace

namespace detail {
// Guards are locals, so entries come off in reverse order, also during unwinding. Messages using
// the chain must therefore be built before the exception leaves.
PathGuard::PathGuard(TypeId contract, TypeId concrete, const Provider* provider, bool construct) {
    g_path.push_back({contract, concrete, provider, construct});
}
PathGuard::~PathGuard() {
    g_path.pop_back();
}
}  // namespace detail

Container::Container(Container* parent, std::string name)
    : parent_(parent),
      name_(name.empty() ? std::string(parent ? "child scope" : "root scope") : std::move(name)) {
    if (parent_) {
        if (parent_->destroyed_)
            throw InvalidOperationError("Cannot create scope '" + name_ + "' under the destroyed scope '" +
                                        parent_->name_ + "'");
        parent_->children_.push_back(this);
    }
    // Every scope resolves Container to itself: the instantiator its objects create things with.
    Bind<Container>().FromInstance(*this);
}

Container::~Container() {
    Destroy();
    // parent_ is null if the parent was destroyed first: its Destroy has already unlinked this
    // scope.
    if (parent_) std::erase(parent_->children_, this);
}

void Container::Destroy() {
    if (destroyed_) return;
    // Set first, so a nested call returns at once and objects going down can no longer resolve
    // from this scope.
    destroyed_ = true;
    // Children hold objects that may use ours, so they go first.
    while (!children_.empty()) {
        Container* child = children_.back();
        children_.pop_back();
        child->Destroy();
        // The child is emptied, not deleted. Clearing its link keeps its destructor, which may run
        // later, from touching this scope.
        child->parent_ = nullptr;
    }
    while (!owned_.empty()) {
        Owned o = owned_.back();
        owned_.pop_back();
        o.destroy(o.object);
    }
    index_.clear();
    bindings_.clear();
    providers_.clear();
}

void Container::CheckUsable(TypeId type, const char* action) const {
    if (destroyed_)
        throw InvalidOperationError("Cannot " + std::string(action) +
                                    (type ? " " + TypeName(type) : std::string()) + ": scope '" + name_ +
                                    "' was destroyed");
}

void Container::CheckBindable(TypeId type) const {
    CheckUsable(type, "bind");
    if (built_)
        throw InvalidOperationError("Cannot bind " + TypeName(type) + ": scope '" + name_ +
                                    "' is already built");
}

std::uint32_t Container::AddBindings(std::initializer_list<TypeId> contracts) {
    for (TypeId contract : contracts) CheckBindable(contract);
    auto provider = std::make_unique<detail::Provider>();
    auto providerIndex = static_cast<std::uint32_t>(providers_.size());
    // With one provider and one binding present, a statement for two contracts becomes provider 1
    // with firstBinding 1 and bindings 1 and 2.
    provider->firstBinding = static_cast<std::uint32_t>(bindings_.size());
    providers_.push_back(std::move(provider));
    for (TypeId contract : contracts) {
        index_[contract].push_back(static_cast<std::uint32_t>(bindings_.size()));
        // cast starts null and must be filled in before the first resolve, because Provide calls
        // it.
        bindings_.push_back({contract, providerIndex, nullptr});
    }
    return providerIndex;
}

bool Container::HasBindingRaw(TypeId type, Lookup lookup) const {
    for (const Container* c = this; c; c = c->parent_) {
        if (c->index_.count(type)) return true;
        if (lookup == Lookup::Local) break;
    }
    return false;
}

// The nearest scope with a binding hides those above it. An index entry is created only together
// with a binding, so the returned list is not empty and front() is valid.
Container::Found Container::FindNearest(TypeId type) const {
    for (const Container* c = this; c; c = c->parent_) {
        auto it = c->index_.find(type);
        if (it != c->index_.end()) return {const_cast<Container*>(c), &it->second};
    }
    return {};
}

void* Container::ResolveRaw(TypeId type, bool required) {
    CheckUsable(type, "resolve");
    Found found = FindNearest(type);
    if (!found.owner) {
        // required covers only a missing binding; ambiguity and cycles throw for optional requests
        // too.
        if (!required) return nullptr;
        std::string message = "No binding for " + TypeName(type) + " in scope '" + name_ + "' or its parents";
        if (!g_path.empty()) message += " (resolving " + Chain(g_path) + " -> " + TypeName(type) + ")";
        throw KeyNotFoundError(message);
    }
    if (found.bindings->size() > 1)
        throw InvalidOperationError(
            "Several bindings for " + TypeName(type) + " in scope '" + found.owner->name_ +
            "': resolve them with ResolveAll or take std::vector<" + TypeName(type) + "*>");
    // Runs on the owner: a game object requested from a level is created and owned by the game
    // scope, and its dependencies are looked up from there.
    return found.owner->Provide(found.owner->bindings_[found.bindings->front()]);
}

void Container::ResolveAllRaw(TypeId type, Lookup lookup, std::vector<void*>& out) {
    CheckUsable(type, "resolve");
    for (Container* c = this; c; c = c->parent_) {
        auto it = c->index_.find(type);
        if (it != c->index_.end()) {
            // A copy: a factory run by Provide may still bind (before Build) and rehash the index.
            const std::vector<std::uint32_t> indices = it->second;
            for (std::uint32_t b : indices) out.push_back(c->Provide(c->bindings_[b]));
        }
        if (lookup == Lookup::Local) break;
    }
}

void* Container::Provide(detail::Binding binding) {
    // Each Provider is a separate heap object, so this reference survives growth of providers_
    // while a factory runs.
    detail::Provider& p = *providers_[binding.provider];
    // A created single gets its instance only when finished, so a request made during its
    // construction goes on to Create and is reported as a cycle.
    if (p.instance) {
        // A scene object bound as an instance (an editor-assigned component) may be destroyed
        // before its scope: report it instead of handing out a dangling pointer.
        if (!p.instanceId.IsNull() && !Object::IsAlive(p.instanceId))
            throw InvalidOperationError("The object bound to " + TypeName(binding.contract) + " in scope '" +
                                        name_ + "' was destroyed");
        return binding.cast(p.instance);
    }
    return binding.cast(Create(p, binding.contract));
}

void* Container::Create(detail::Provider& p, TypeId contract) {
    if (!p.create)
        throw InvalidOperationError("The binding of " + TypeName(contract) + " in scope '" + name_ +
                                    "' has no object source: add To<T>(), WithArguments(...), FromInstance, "
                                    "FromValue, FromFactory or FromMethod");
    // The flag is true only while p has an entry on the path, so the search finds one. For X -> A
    // -> B -> A, the part before the first A is dropped and the message shows "A -> B -> A".
    if (p.constructing) {
        auto start =
            std::find_if(g_path.begin(), g_path.end(), [&](const PathEntry& e) { return e.provider == &p; });
        std::vector<PathEntry> cycle(start, g_path.end());
        cycle.push_back({contract, p.concrete, &p, false});
        throw InvalidOperationError("Circular dependency: " + Chain(cycle));
    }
    detail::PathGuard guard(contract, p.concrete, &p, false);
    // Clears the flag on exceptions too; otherwise the next request after a failed creation would
    // look like a cycle.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{p.constructing};
    p.constructing = true;
    void* object = p.create(*this);
    if (!object)
        throw InvalidOperationError("The factory bound to " + TypeName(contract) + " in scope '" + name_ +
                                    "' returned no object");
    // Adopted before Construct runs, so the object is still destroyed with the scope if Construct
    // throws.
    if (p.destroy) Adopt(object, p.destroy);
    if (p.inject) p.inject(*this, object);
    if (p.single) p.instance = object;
    return object;
}

void Container::Build() {
    CheckUsable(nullptr, "build scope");
    if (built_) throw InvalidOperationError("Scope '" + name_ + "' is already built");
    if (parent_ && !parent_->built_)
        throw InvalidOperationError("Build scope '" + parent_->name_ + "' before its child scope '" + name_ +
                                    "'");
    Validate();
    // Set after Validate, so a failed check leaves the scope open for more bindings, and before
    // creation, so new objects can already build child scopes.
    built_ = true;
    for (std::size_t i = 0; i < providers_.size(); ++i) {
        detail::Provider& p = *providers_[i];
        // If A needs B and both are non-lazy singles bound in that order, creating A also creates
        // B, and the loop then skips B.
        if (p.nonLazy && !p.instance) Create(p, bindings_[p.firstBinding].contract);
    }
}

// Walks the dependency graph of this scope's bindings before anything is created, so a missing
// binding or a cycle is reported when the scope is built rather than deep inside a level.
void Container::Validate() {
    // No mark means not visited. Visiting means on the current path, so meeting it again is a
    // cycle. Done means checked, so a shared dependency is walked once.
    enum class Mark { Visiting, Done };
    std::unordered_map<const detail::Provider*, Mark> marks;
    std::vector<PathEntry> path;

    // owner is the scope that holds p, because Provide would resolve p's dependencies from there,
    // not from the scope being built.
    auto visit = [&](auto& self, Container& owner, detail::Provider& p, TypeId contract) -> void {
        auto mark = marks.find(&p);
        if (mark != marks.end()) {
            if (mark->second == Mark::Done) return;
            auto start =
                std::find_if(path.begin(), path.end(), [&](const PathEntry& e) { return e.provider == &p; });
            std::vector<PathEntry> cycle(start, path.end());
            cycle.push_back({contract, p.concrete, &p, false});
            throw InvalidOperationError("Circular dependency: " + Chain(cycle));
        }
        if (!p.instance && !p.create)
            throw InvalidOperationError(
                "The binding of " + TypeName(contract) + " in scope '" + owner.name_ +
                "' has no object source: add To<T>(), WithArguments(...), FromInstance, "
                "FromValue, FromFactory or FromMethod");
        marks[&p] = Mark::Visiting;
        path.push_back({contract, p.concrete, &p, false});
        // Factories do not declare what they resolve, so a binding they lack shows up only when
        // they run.
        if (!p.instance && p.dependenciesKnown) {
            for (const detail::Dependency& dep : p.dependencies) {
                Found found = owner.FindNearest(dep.type);
                if (!found.owner) {
                    if (dep.kind != detail::DependencyKind::Required) continue;
                    throw KeyNotFoundError("No binding for " + TypeName(dep.type) + " in scope '" +
                                           owner.name_ + "' or its parents (needed by " + Chain(path) + ")");
                }
                if (dep.kind == detail::DependencyKind::All) {
                    // Follows the same scopes as ResolveAllRaw with parents. Each binding found
                    // would be provided, so each is checked, and several are no error.
                    for (Container* c = &owner; c; c = c->parent_) {
                        auto it = c->index_.find(dep.type);
                        if (it == c->index_.end()) continue;
                        for (std::uint32_t b : it->second) {
                            const detail::Binding& binding = c->bindings_[b];
                            self(self, *c, *c->providers_[binding.provider], binding.contract);
                        }
                    }
                    continue;
                }
                if (found.bindings->size() > 1)
                    throw InvalidOperationError("Several bindings for " + TypeName(dep.type) + " in scope '" +
                                                found.owner->name_ + "' (needed by " + Chain(path) +
                                                "): take std::vector<" + TypeName(dep.type) + "*>");
                const detail::Binding& binding = found.owner->bindings_[found.bindings->front()];
                self(self, *found.owner, *found.owner->providers_[binding.provider], binding.contract);
            }
        }
        path.pop_back();
        marks[&p] = Mark::Done;
    };

    for (auto& p : providers_) visit(visit, *this, *p, bindings_[p->firstBinding].contract);
}

}  // namespace engine::di

#pragma once
// Component types by name, with a field table, so scenes and templates in content JSON can name a
// component by its type and give its editor values:
//
//   ComponentRegistry::Instance().Register<Shelter>("Shelter")
//       .Field("_maxHealth", &Shelter::_maxHealth)
//       .Field("_view", &Shelter::_view);            // Ref<Node>: a node path inside the scene/template
//
// In JSON: {"type": "Shelter", "_maxHealth": 10, "_view": "Model"}. Unknown types and fields, and
// values of the wrong type, are ContentErrors naming the file and the JSON path.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Node.h"
#include "engine/storage/JsonView.h"

namespace engine {

// State of one build (a scene or a template instance): resolves node references once every node
// exists.
class BuildContext {
public:
    explicit BuildContext(Node* root = nullptr) : root_(root) {}
    void SetRoot(Node* root) { root_ = root; }
    Node* Root() const { return root_; }
    // Nodes reachable by path: "" or "." is the root; "A/B" descends from the root; a root-level
    // scene node is found by its own name first.
    Node* FindNode(std::string_view path) const;
    void AddRootCandidate(Node* node) { roots_.push_back(node); }
    void Defer(std::function<void()> fixup) { fixups_.push_back({std::move(fixup), nullptr, nullptr, {}}); }
    // The same without a closure, `fix(slot, data.get(), context)`, `data` kept until it runs: for the
    // prepared references every build of a template defers, where a closure each would allocate.
    using Fixup = void (*)(void* slot, const void* data, BuildContext& ctx);
    void Defer(Fixup fix, void* slot, std::shared_ptr<const void> data) {
        fixups_.push_back({{}, fix, slot, std::move(data)});
    }
    // Room for `count` fixups (a template's build knows how many references it holds).
    void Reserve(std::size_t count) { fixups_.reserve(count); }
    void ResolveAll();

private:
    struct Deferred {
        std::function<void()> closure;
        Fixup fix;
        void* slot;
        std::shared_ptr<const void> data;
    };
    Node* root_;
    std::vector<Node*> roots_;
    std::vector<Deferred> fixups_;
};

using FieldReader = std::function<void(Component&, const JsonView&, BuildContext&)>;
// Reads a field's value once, when its description is prepared, into a reader that hands every
// build the same result: for values that are costly to read and can be shared (a material, an
// effect definition), since a template is built many times in a fight.
using FieldPreparer = std::function<FieldReader(const JsonView&)>;

struct ComponentField {
    std::string name;
    FieldReader read;
    FieldPreparer prepare;  // empty: `read` runs at every build
};

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<ComponentField> fields;
    const ComponentField* FindField(std::string_view field) const;
};

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Item = T;
};
// References are resolved against each build's own nodes; every other value depends on the JSON alone.
template <class T>
constexpr bool kHoldsRef = IsRef<T>::value;
template <class T, class A>
constexpr bool kHoldsRef<std::vector<T, A>> = kHoldsRef<T>;

// Points `slot` at the node (or its component) at `path` in the build; `where` names the field in errors.
template <class V>
void ResolveRef(V& slot, const std::string& path, const JsonView& where, BuildContext& ctx) {
    using Target = typename IsRef<V>::Target;
    Node* node = ctx.FindNode(path);
    if (!node) where.Fail("no node \"" + path + "\"");
    if constexpr (std::is_same_v<Target, Node>) {
        slot = V(node);
    } else {
        Target* t = node->GetComponent<Target>();
        if (!t) where.Fail("node \"" + path + "\" has no such component");
        slot = V(t);
    }
}

// A reference field (one reference or a list of them) read once: its paths, resolved at each build
// with one deferred fixup for the whole field.
struct PreparedRefs {
    struct Entry {
        bool null = true;
        std::string path;
        JsonView where;
    };
    std::vector<Entry> entries;

    template <class V>
    static std::shared_ptr<const PreparedRefs> Read(const JsonView& v) {
        auto refs = std::make_shared<PreparedRefs>();
        const auto add = [&](const JsonView& item) {
            refs->entries.push_back({item.IsNull(), item.IsNull() ? std::string() : item.String(), item});
        };
        if constexpr (IsRef<V>::value) {
            add(v);
        } else {
            for (std::size_t i = 0; i < v.Size(); ++i) add(v.At(i));
        }
        return refs;
    }

    // Fills `out` as ReadValue would, the references once every node of the build exists.
    template <class V>
    static void Apply(V& out, const std::shared_ptr<const PreparedRefs>& refs, BuildContext& ctx) {
        if constexpr (IsRef<V>::value) {
            out = V();
            if (refs->entries[0].null) return;
        } else {
            // Elements must not move once references are deferred into them: size first.
            out.clear();
            out.resize(refs->entries.size());
        }
        ctx.Defer(&Fix<V>, &out, refs);
    }

private:
    template <class V>
    static void Fix(void* slotPtr, const void* refsPtr, BuildContext& ctx) {
        V& slot = *static_cast<V*>(slotPtr);
        const PreparedRefs& refs = *static_cast<const PreparedRefs*>(refsPtr);
        if constexpr (IsRef<V>::value) {
            ResolveRef(slot, refs.entries[0].path, refs.entries[0].where, ctx);
        } else {
            for (std::size_t i = 0; i < refs.entries.size(); ++i)
                if (!refs.entries[i].null)
                    ResolveRef(slot[i], refs.entries[i].path, refs.entries[i].where, ctx);
        }
    }
};
template <class V>
constexpr bool kRefOrRefList = IsRef<V>::value;
template <class T, class A>
constexpr bool kRefOrRefList<std::vector<T, A>> = IsRef<T>::value;

// Reads one value of type V from `v` (deferring references through `ctx`).
template <class V>
void ReadValue(V& out, const JsonView& v, BuildContext& ctx) {
    if constexpr (std::is_same_v<V, bool>) {
        out = v.Bool();
    } else if constexpr (std::is_enum_v<V>) {
        out = static_cast<V>(v.Int());
    } else if constexpr (std::is_integral_v<V>) {
        out = static_cast<V>(v.Int());
    } else if constexpr (std::is_floating_point_v<V>) {
        out = static_cast<V>(v.Float());
    } else if constexpr (std::is_same_v<V, std::string>) {
        out = v.String();
    } else if constexpr (std::is_same_v<V, Vector3>) {
        out = v.Vec3();
    } else if constexpr (std::is_same_v<V, Vector2>) {
        out = v.Vec2();
    } else if constexpr (std::is_same_v<V, Color>) {
        out = v.Colour();
    } else if constexpr (IsRef<V>::value) {
        if (v.IsNull()) {
            out = V();
            return;
        }
        V* slot = &out;
        ctx.Defer([slot, path = v.String(), where = v, &ctx] { ResolveRef(*slot, path, where, ctx); });
    } else if constexpr (IsVector<V>::value) {
        // Elements must not move once references are deferred into them: size first.
        out.clear();
        out.resize(v.Size());
        for (std::size_t i = 0; i < out.size(); ++i) ReadValue(out[i], v.At(i), ctx);
    } else {
        static_assert(sizeof(V) == 0, "no content reader for this field type; use a custom reader");
    }
}
}  // namespace detail

template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}

    // A value without references is read once per description and copied into each build; a
    // reference's path is read once and resolved against each build's nodes.
    template <class V>
    ComponentTypeBuilder& Field(std::string name, V T::*member) {
        FieldPreparer prepare;
        if constexpr (!detail::kHoldsRef<V>) {
            prepare = [member](const JsonView& v) -> FieldReader {
                V value{};
                BuildContext none;
                detail::ReadValue(value, v, none);
                return [member, value = std::move(value)](Component& c, const JsonView&, BuildContext&) {
                    static_cast<T&>(c).*member = value;
                };
            };
        } else if constexpr (detail::kRefOrRefList<V>) {
            prepare = [member](const JsonView& v) -> FieldReader {
                if constexpr (detail::IsVector<V>::value) {
                    if (!v.IsArray())
                        return [member](Component& c, const JsonView& view, BuildContext& ctx) {
                            detail::ReadValue(static_cast<T&>(c).*member, view, ctx);  // reports the fault
                        };
                }
                auto refs = detail::PreparedRefs::Read<V>(v);
                return [member, refs](Component& c, const JsonView&, BuildContext& ctx) {
                    detail::PreparedRefs::Apply(static_cast<T&>(c).*member, refs, ctx);
                };
            };
        }
        type_.fields.push_back({std::move(name),
                                [member](Component& c, const JsonView& v, BuildContext& ctx) {
                                    detail::ReadValue(static_cast<T&>(c).*member, v, ctx);
                                },
                                std::move(prepare)});
        return *this;
    }
    // Custom reader for values with rules of their own (enums by name, ranges, nested records).
    ComponentTypeBuilder& Field(std::string name,
                                std::function<void(T&, const JsonView&, BuildContext&)> reader) {
        type_.fields.push_back(
            {std::move(name),
             [reader = std::move(reader)](Component& c, const JsonView& v, BuildContext& ctx) {
                 reader(static_cast<T&>(c), v, ctx);
             },
             {}});
        return *this;
    }
    // A field read once per description (see FieldPreparer): `prepare` reads the value, with the
    // errors a build would report, and returns what gives it to each component built.
    using Apply = std::function<void(T&, BuildContext&)>;
    ComponentTypeBuilder& PreparedField(std::string name, std::function<Apply(const JsonView&)> prepare) {
        const auto bind = [](Apply apply) -> FieldReader {
            return [apply = std::move(apply)](Component& c, const JsonView&, BuildContext& ctx) {
                apply(static_cast<T&>(c), ctx);
            };
        };
        type_.fields.push_back({std::move(name),
                                [prepare](Component& c, const JsonView& v, BuildContext& ctx) {
                                    prepare(v)(static_cast<T&>(c), ctx);
                                },
                                [prepare, bind](const JsonView& v) { return bind(prepare(v)); }});
        return *this;
    }

private:
    ComponentType& type_;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    // Registers (or re-registers, replacing the field table) a default-constructible component type.
    template <class T>
    ComponentTypeBuilder<T> Register(std::string name) {
        auto& type = types_[name];
        type.name = name;
        type.create = [] {
            std::unique_ptr<Component> c(new T());
            c->frameHooks_ = Component::FrameHooksOf<T>();
            return c;
        };
        type.fields.clear();
        if constexpr (DeclaresConstruct<T>) ConstructDeclarations::Note(typeid(T), name);
        return ComponentTypeBuilder<T>(type);
    }
    const ComponentType* Find(std::string_view name) const;

private:
    std::unordered_map<std::string, ComponentType> types_;
};

}  // namespace engine

#pragma once
// A node of the scene graph: name, active flag, parent and children, transform, layer, components.
// A Scene owns its root nodes; a node owns its children and its components.
//
// Transform: local position/rotation/scale relative to the parent; world values are computed on
// demand and cached until the node or an ancestor moves.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/ConstructDeclarations.h"
#include "engine/runtime/Object.h"

namespace engine {

class Scene;

class Node final : public Object {
public:
    ~Node() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Active flags. Deactivating disables every component below (OnDisable) and stops their routines.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    int Layer() const { return layer_; }
    void SetLayer(int layer);  // 0..31

    Scene* GetScene() const { return scene_; }
    Node* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
    std::size_t ChildCount() const { return children_.size(); }
    Node* Child(std::size_t i) const { return children_[i].get(); }
    // Finds a descendant by a path of child names ("Holder/Shelter").
    Node* Find(std::string_view path) const;

    // New child at local origin (inherits the scene).
    Node& CreateChild(std::string name);
    // Room for this many children and components, for a build that knows its counts.
    void Reserve(std::size_t children, std::size_t components) {
        children_.reserve(children);
        components_.reserve(components);
    }
    // Moves this node under `parent` (null: to the scene's roots). Keeps the world transform by default.
    void SetParent(Node* parent, bool worldPositionStays = true);

    // Local transform.
    Vector3 LocalPosition() const { return localPosition_; }
    Quaternion LocalRotation() const { return localRotation_; }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    // World transform.
    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 LossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetPositionAndRotation(Vector3 p, Quaternion q);
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    // Bumped whenever this node's world transform may have changed.
    std::uint32_t TransformVersion() const;
    // One function told of every change of this node's own local transform (not its parents'): a UI
    // element is laid out again when told, instead of every element's node being compared each frame.
    using TransformListener = void (*)(Node&);
    void SetTransformListener(TransformListener listener) { transformListener_ = listener; }
    // Bumped on this node and its ancestors whenever a node leaves the subtree below it (detached
    // or destroyed), so a holder of pointers into the subtree knows when to check them again.
    std::uint32_t StructureVersion() const { return structureVersion_; }

    // Components. AddComponent runs Awake (and OnEnable) at once when the node is active.
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        ConstructDeclarations::NoteOnce<T>();
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        owned->frameHooks_ = Component::FrameHooksOf<T>();
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    // Attaches a component built elsewhere (content loaders).
    Component& AddComponent(std::unique_ptr<Component> component) {
        Component& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->IsDestroying()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    }
    // This node first, then descendants depth-first. Inactive nodes are skipped unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents<T>(out);
        for (const auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    // This node first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (T* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    bool IsDestroying() const { return destroying_; }

private:
    // `c` as a T, or null. A final component type is its own exact type: comparing the type is the
    // same answer as a dynamic_cast, at a fraction of its cost (look-ups walk whole scenes).
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>)
            return c && typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }

    friend class Scene;
    friend class SceneManager;
    friend class Runtime;
    friend class Component;
    Node(Scene* scene, std::string name);

    void Attach(std::unique_ptr<Component> component);
    void UpdateActiveInHierarchy(bool parentActive);
    void SetSceneRecursive(Scene* scene);
    void MarkTransformDirty();
    void EnsureWorld() const;
    std::unique_ptr<Node> DetachChild(Node* child);

    std::string name_;
    Scene* scene_ = nullptr;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    int layer_ = 0;
    std::uint32_t structureVersion_ = 0;

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_ = Vector3::One();
    mutable bool worldDirty_ = true;  // the local transform changed since the world one was computed
    mutable std::uint32_t transformVersion_ = 1;
    mutable std::uint32_t parentVersion_ = 0;  // the parent's transformVersion_ the world one used
    TransformListener transformListener_ = nullptr;
};

}  // namespace engine

/*
 * Implements the scene graph node: activation, ownership of children and components, and the
 * cached world transform. Every change of active state, whether from SetActive, CreateChild or
 * SetParent, ends in UpdateActiveInHierarchy, which walks the subtree and calls the hooks.
 * Transform setters store local values and mark the node dirty; world getters go through
 * EnsureWorld, which recomputes when the node is dirty or its parent's version has moved on. Hooks
 * may change the node while it is being walked, so flags are set before each call and checked
 * again after it.
 */
#include "engine/runtime/Node.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/runtime/RoutineScheduler.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Scene.h"

namespace engine {

Node::Node(Scene* scene, std::string name) : name_(std::move(name)), scene_(scene) {}

// Callbacks have all run by the time a node is deleted (Runtime::DestroyImmediate); the destructor
// only frees memory, children first.
Node::~Node() {
    // Explicit resets fix the order. Left to member destruction, components_ would go before
    // children_, because it is declared later.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) it->reset();
    for (auto it = components_.rbegin(); it != components_.rend(); ++it) it->reset();
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active || destroying_) return;
    activeSelf_ = active;
    // For a root node the loaded state of its scene stands in for the parent. Under an inactive
    // parent only activeSelf_ changes, and no hook runs until that parent becomes active.
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ && scene_->IsLoaded());
    UpdateActiveInHierarchy(parentActive);
}

void Node::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warning("Layer {} of node '{}' is outside 0..31; kept {}", layer, name_, layer_);
        return;
    }
    layer_ = layer;
}

// Activation runs parent-first (Awake/OnEnable of a parent before its children); deactivation
// runs children-first, so a child never sees a disabled parent while it is still enabled itself.
void Node::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    Runtime& rt = Runtime::Current();
    if (now) {
        activeInHierarchy_ = true;
        // Indexing with a fresh size check survives components added by a hook. Attach has already
        // woken and enabled those, since activeInHierarchy_ is set, so awoken_ and enabledCalled_
        // make this loop pass over them.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (!c || c->destroying_) continue;
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
                if (!activeInHierarchy_) return;  // Awake deactivated us
            }
            if (c->enabled_ && !c->enabledCalled_) {
                c->enabledCalled_ = true;
                rt.RegisterBehaviour(*c);
                c->OnEnable();
                if (!activeInHierarchy_) return;
            }
        }
        for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(true);
    } else {
        for (std::size_t i = children_.size(); i-- > 0;) children_[i]->UpdateActiveInHierarchy(false);
        // Cleared after the children, whose OnDisable still sees this node active, but before this
        // node's own OnDisable calls, which see it inactive.
        activeInHierarchy_ = false;
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (!c) continue;
            // Stopped even when the component is disabled, because its routines outlive
            // SetEnabled(false) and would otherwise go on running on an inactive node.
            rt.Routines().StopAllOwnedBy(c->Id());
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                rt.UnregisterBehaviour(*c);
                c->OnDisable();
            }
        }
    }
}

void Node::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->node_ = this;
    components_.push_back(std::move(component));
    // On an inactive node the component is only stored; awoken_ stays false, so the next
    // activation wakes it.
    if (!activeInHierarchy_) return;
    c->awoken_ = true;
    c->Awake();
    // Awake may have deactivated the node, or disabled or destroyed this component, so all three
    // are checked after it.
    if (activeInHierarchy_ && c->enabled_ && !c->destroying_) {
        c->enabledCalled_ = true;
        Runtime::Current().RegisterBehaviour(*c);
        c->OnEnable();
    }
}

Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty parts and "." stay on the current node, so "./A//B" finds the same node as "A/B",
        // and an empty path returns this node.
        if (part.empty() || part == ".") continue;
        const Node* next = nullptr;
        for (const auto& child : current->children_)
            if (child->name_ == part && !child->destroying_) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Node*>(current);
}

Node& Node::CreateChild(std::string name) {
    auto child = std::unique_ptr<Node>(new Node(scene_, std::move(name)));
    Node& ref = *child;
    child->parent_ = this;
    child->layer_ = layer_;
    children_.push_back(std::move(child));
    // A new node starts inactive in the hierarchy, so this switches it on under an active parent.
    // It has no components yet, so no hook runs.
    ref.UpdateActiveInHierarchy(activeInHierarchy_);
    return ref;
}

std::unique_ptr<Node> Node::DetachChild(Node* child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](const auto& p) { return p.get() == child; });
    assert(it != children_.end());
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    // Starts at the former parent and climbs to the root; the detached node keeps its own version.
    for (Node* n = this; n; n = n->parent_) ++n->structureVersion_;
    return owned;
}

void Node::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) c->SetSceneRecursive(scene);
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    // Climbing from the new parent and meeting this node means the move would close a loop. A null
    // parent skips the check.
    for (Node* p = parent; p; p = p->parent_)
        if (p == this) {
            Log::Error("Node '{}' cannot become a child of its own descendant '{}'", name_, parent->name_);
            return;
        }
    // World values must be read before detaching, while parent_ still gives the old frame.
    Vector3 worldPos = Position();
    Quaternion worldRot = Rotation();
    Vector3 worldScale = LossyScale();

    // From here until it is adopted below, `self` is the sole owner of the node and its subtree.
    std::unique_ptr<Node> self = parent_ ? parent_->DetachChild(this) : scene_->DetachRoot(this);
    if (parent) {
        self->parent_ = parent;
        if (parent->scene_ != scene_) SetSceneRecursive(parent->scene_);
        parent->children_.push_back(std::move(self));
    } else {
        scene_->AdoptRoot(std::move(self));
    }
    // Needed even if no local value changes: version counters are per node, so the new parent's
    // may happen to equal the stored parentVersion_, and the stale world transform would pass as
    // current.
    MarkTransformDirty();
    if (worldPositionStays) {
        SetPositionAndRotation(worldPos, worldRot);
        Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
        // World scale 6 under a parent scale of 2 gives local 3. On an axis where the parent's
        // scale is zero, the world value is kept as the local one.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    // Hooks run only if the effective state changes: moving between two active parents calls
    // neither OnDisable nor OnEnable, and routines keep running.
    bool parentActive = parent ? parent->activeInHierarchy_ : (scene_ && scene_->IsLoaded());
    UpdateActiveInHierarchy(parentActive);
}

// Only this node is marked: its descendants notice on their next read, when their parent's version
// differs from the one they were computed against. Moving a body then touches the body alone, not
// every node of its model, most of which nothing reads in a frame.
void Node::MarkTransformDirty() {
    worldDirty_ = true;
    if (transformListener_) transformListener_(*this);
}

void Node::EnsureWorld() const {
    if (parent_) {
        // The parent is brought up to date first, up to the root, so that the version compared
        // next already reflects a move of any ancestor.
        parent_->EnsureWorld();
        if (!worldDirty_ && parentVersion_ == parent_->transformVersion_) return;
        worldRotation_ = (parent_->worldRotation_ * localRotation_).Normalized();
        worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
        // With an unrotated parent at x = 10 and scale 2, local x = 3 lands at 10 + 2 * 3 = 16.
        worldPosition_ = parent_->worldPosition_ +
                         parent_->worldRotation_ * Vector3::Scale(parent_->worldScale_, localPosition_);
        parentVersion_ = parent_->transformVersion_;
    } else {
        if (!worldDirty_) return;
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldDirty_ = false;
    // This is what children notice: one computed against version 4 sees 5 on its next read and
    // recomputes.
    ++transformVersion_;
}

std::uint32_t Node::TransformVersion() const {
    // Versions move only when world values are recomputed, so without this an ancestor's move
    // would go unnoticed.
    EnsureWorld();
    return transformVersion_;
}

// Writing the value a node already has changes nothing: it neither dirties the subtree nor bumps
// the version colliders watch (agents standing in a fight are set to where they are every frame).
void Node::SetLocalPosition(Vector3 p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    MarkTransformDirty();
}
void Node::SetLocalRotation(Quaternion q) {
    // Normalized before comparing, since the stored rotation is normalized too; a scaled copy of
    // the same rotation then counts as no change.
    q = q.Normalized();
    if (q == localRotation_) return;
    localRotation_ = q;
    MarkTransformDirty();
}
void Node::SetLocalScale(Vector3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    MarkTransformDirty();
}

Vector3 Node::Position() const {
    EnsureWorld();
    return worldPosition_;
}
Quaternion Node::Rotation() const {
    EnsureWorld();
    return worldRotation_;
}
Vector3 Node::LossyScale() const {
    EnsureWorld();
    return worldScale_;
}

void Node::SetPosition(Vector3 p) {
    if (!parent_) {
        SetLocalPosition(p);
        return;
    }
    SetLocalPosition(parent_->InverseTransformPoint(p));
}

void Node::SetRotation(Quaternion q) {
    if (!parent_) {
        SetLocalRotation(q);
        return;
    }
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(parent_->Rotation().Inverse() * q);
}

void Node::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Node::TransformPoint(Vector3 local) const {
    EnsureWorld();
    return worldPosition_ + worldRotation_ * Vector3::Scale(worldScale_, local);
}

Vector3 Node::InverseTransformPoint(Vector3 world) const {
    EnsureWorld();
    // Undoes TransformPoint in reverse: translation, then rotation, then scale.
    Vector3 v = worldRotation_.Inverse() * (world - worldPosition_);
    // A zero scale flattens its axis, so the local coordinate cannot be recovered; 0 avoids
    // dividing by zero.
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(v.x, worldScale_.x), div(v.y, worldScale_.y), div(v.z, worldScale_.z)};
}

}  // namespace engine

/*
 * Keeps a scene's root nodes in the order they joined and passes their ownership in and out. Nodes
 * enter through CreateNode or AdoptRoot and leave through DetachRoot, which the runtime's
 * immediate destruction also calls, so Clear shrinks the list root by root.
 */
#include "engine/runtime/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/runtime/Runtime.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    Clear();
}

Node& Scene::CreateNode(std::string name) {
    auto node = std::unique_ptr<Node>(new Node(this, std::move(name)));
    Node& ref = *node;
    roots_.push_back(std::move(node));
    // While a scene is still being built loaded_ is false, so the node stays inactive until
    // activation.
    ref.UpdateActiveInHierarchy(loaded_);
    return ref;
}

Node* Scene::FindRoot(std::string_view name) const {
    for (const auto& r : roots_)
        if (r->Name() == name && !r->IsDestroying()) return r.get();
    return nullptr;
}

void Scene::Clear() {
    while (!roots_.empty()) Runtime::Current().DestroyImmediate(*roots_.back());
}

std::unique_ptr<Node> Scene::DetachRoot(Node* node) {
    // From the back: Clear takes the last root, and the newest nodes are the likeliest to go.
    auto rit = std::find_if(roots_.rbegin(), roots_.rend(), [&](const auto& p) { return p.get() == node; });
    assert(rit != roots_.rend());
    // base() points one past the found element, hence the step back.
    auto it = std::prev(rit.base());
    std::unique_ptr<Node> owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

void Scene::AdoptRoot(std::unique_ptr<Node> node) {
    node->parent_ = nullptr;
    if (node->scene_ != this) node->SetSceneRecursive(this);
    roots_.push_back(std::move(node));
}

}  // namespace engine

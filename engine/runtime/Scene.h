#pragma once
// A loaded scene: owns its root nodes. A Scene is an Object, so code that remembers a scene across
// frames holds a Ref<Scene>, which reads empty once the scene is closed (never a stale address that
// a newer scene may have taken).
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Node.h"
#include "engine/runtime/Object.h"

namespace engine {

class Scene : public Object {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    bool IsLoaded() const { return loaded_; }

    // A new active root node.
    Node& CreateNode(std::string name);
    const std::vector<std::unique_ptr<Node>>& Roots() const { return roots_; }
    Node* FindRoot(std::string_view name) const;

    template <class T>
    T* FindFirstObjectOfType(bool includeInactive = false) const {
        for (const auto& root : roots_)
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    // Destroys every node now (children first, OnDisable/OnDestroy in order).
    void Clear();

private:
    friend class Node;
    friend class SceneManager;
    friend class Runtime;
    std::unique_ptr<Node> DetachRoot(Node* node);
    void AdoptRoot(std::unique_ptr<Node> node);

    std::string name_;
    int buildIndex_;
    bool loaded_ = true;
    std::vector<std::unique_ptr<Node>> roots_;
};

}  // namespace engine

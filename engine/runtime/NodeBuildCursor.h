#pragma once
// A node tree built from a prepared description one piece at a time: a piece is a node (a template
// placed by name counts as one) or one component with its fields. The pieces come in the order a
// whole build makes them (a node, its components, then its children depth-first), so a tree built
// over several calls is the same as one built at once. Used whole by NodeBuilder and a few pieces a
// frame for instances built ahead of need.
#include <cstddef>
#include <vector>

#include "engine/runtime/ComponentRegistry.h"
#include "engine/runtime/PreparedNode.h"

namespace engine {

class NodeBuildCursor {
public:
    // The tree of `desc` goes under `parent` (or becomes a root of `scene`); its root is left inactive
    // when `deferActivation`. References are collected in `ctx`, which must outlive the cursor.
    NodeBuildCursor(const PreparedNode& desc, Scene& scene, Node* parent, BuildContext& ctx,
                    bool deferActivation);

    // Builds up to `budget` more pieces; returns how many it built.
    int Advance(int budget);
    bool Done() const { return started_ && stack_.empty(); }
    // Null until the first piece is built.
    Node* Root() const { return root_; }
    // The description's own active flag (the root is inactive when it says so, or when deferred).
    bool WantsActive() const { return rootDesc_->active; }

private:
    struct Level {
        const PreparedNode* desc;
        Node* node;
        std::size_t component = 0, child = 0;
    };
    // The node of `desc` under `parent`; pushed when it has pieces of its own to build.
    Node& MakeNode(const PreparedNode& desc, Node* parent, bool deferActivation);

    const PreparedNode* rootDesc_;
    Scene* scene_;
    Node* parent_;
    BuildContext* ctx_;
    bool defer_;
    bool started_ = false;
    Node* root_ = nullptr;
    std::vector<Level> stack_;
};

}  // namespace engine

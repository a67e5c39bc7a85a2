#pragma once
// Builds node trees from content JSON. A node description:
//   {"name": "Shelter", "active": true, "layer": 3,
//    "position": [0, 0, 0], "rotation": [0, 90, 0] (Euler degrees), "scale": [1, 1, 1],
//    "components": [{"type": "Shelter", "_maxHealth": 10}],
//    "children": [ ...node descriptions... ],
//    "template": "units/MeleeA"}     // optional: instantiate that template here instead
// A scene file: {"name": "Game", "nodes": [ ...node descriptions... ]}.
#include <functional>
#include <string>

#include "engine/runtime/ComponentRegistry.h"
#include "engine/runtime/PreparedNode.h"
#include "engine/runtime/Scene.h"

namespace engine {

using ComponentVisitor = std::function<void(Component&)>;

class NodeBuilder {
public:
    // Builds `desc` under `parent` (or as a root of `scene`). The new tree's root is left inactive
    // when `deferActivation`, so callers can inject before any Awake; its "active" flag is returned
    // through `wantsActive`.
    static Node& Build(const JsonView& desc, Scene& scene, Node* parent, BuildContext& ctx,
                       bool deferActivation, bool* wantsActive = nullptr);
    // The same from a description read once (templates, built many times).
    static Node& Build(const PreparedNode& desc, Scene& scene, Node* parent, BuildContext& ctx,
                       bool deferActivation, bool* wantsActive = nullptr);
    // Validates a description without building it (types, fields, values; not references).
    static void Validate(const JsonView& desc);
    // Calls `visit` for every component in the tree, parents before children.
    static void VisitComponents(Node& root, const ComponentVisitor& visit);
};

}  // namespace engine

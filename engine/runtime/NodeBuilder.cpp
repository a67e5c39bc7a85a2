/*
 * Builds a whole node tree in one call by preparing the JSON and running a NodeBuildCursor until
 * it is done. Validation uses only the preparing step and creates no nodes.
 */
#include "engine/runtime/NodeBuilder.h"

#include <limits>

#include "engine/runtime/NodeBuildCursor.h"

namespace engine {

Node& NodeBuilder::Build(const JsonView& desc, Scene& scene, Node* parent, BuildContext& ctx,
                         bool deferActivation, bool* wantsActive) {
    return Build(PreparedNode(desc, false), scene, parent, ctx, deferActivation, wantsActive);
}

Node& NodeBuilder::Build(const PreparedNode& desc, Scene& scene, Node* parent, BuildContext& ctx,
                         bool deferActivation, bool* wantsActive) {
    if (wantsActive) *wantsActive = desc.active;
    NodeBuildCursor cursor(desc, scene, parent, ctx, deferActivation);
    while (!cursor.Done()) cursor.Advance(std::numeric_limits<int>::max());
    return *cursor.Root();
}

void NodeBuilder::Validate(const JsonView& desc) {
    // The temporary is dropped at once; what counts is that its constructor fails on a bad
    // description.
    PreparedNode(desc, true);
}

void NodeBuilder::VisitComponents(Node& root, const ComponentVisitor& visit) {
    // Indexes and a size read again on each pass keep no iterator alive across `visit`.
    for (std::size_t i = 0; i < root.Components().size(); ++i)
        if (Component* c = root.Components()[i].get()) visit(*c);
    for (std::size_t i = 0; i < root.ChildCount(); ++i) VisitComponents(*root.Child(i), visit);
}

}  // namespace engine

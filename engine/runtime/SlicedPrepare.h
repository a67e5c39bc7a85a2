#pragma once
// TemplateLibrary::Prepare spread over several calls, a few pieces each (a node, or a component
// with its fields: see NodeBuildCursor), so instances can be built ahead of need during play
// without a slow frame. The instance grows inactive under its holder, nothing woken or injected;
// once the last piece is in, its references are resolved and it is exactly what Prepare makes.
// If the holder goes meanwhile (its level unloaded), the half-built instance goes with it and
// nothing more is built.
#include <memory>
#include <string>

#include "engine/runtime/NodeBuildCursor.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/TemplateLibrary.h"

namespace engine {

class SlicedPrepare {
public:
    // Made by TemplateLibrary::PrepareInSlices. `entry` is kept alive until the build ends.
    SlicedPrepare(std::shared_ptr<const TemplateLibrary::Entry> entry, Node& holder);
    SlicedPrepare(const SlicedPrepare&) = delete;
    SlicedPrepare& operator=(const SlicedPrepare&) = delete;

    // Builds up to `budget` more pieces and returns how many it built. The call that builds the last
    // one resolves the references; a piece or reference that fails destroys the instance and throws,
    // as Prepare does (it is abandoned then).
    int Advance(int budget);
    // Built whole with its references resolved: Root() is ready for TemplateLibrary::Activate.
    bool Done() const { return resolved_; }
    // The holder or the half-built instance went: nothing more will be built.
    bool Abandoned() const;
    Node* Root() const { return root_.Get(); }
    // The template's own active flag, for Activate.
    bool WantsActive() const { return cursor_.WantsActive(); }

private:
    std::shared_ptr<const TemplateLibrary::Entry> entry_;
    Ref<Node> holder_;
    Ref<Node> root_;
    BuildContext ctx_;
    NodeBuildCursor cursor_;
    bool resolved_ = false;
};

}  // namespace engine

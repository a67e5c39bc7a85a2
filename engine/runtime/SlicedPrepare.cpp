/*
 * Grows one template instance under a holder, a budget of pieces per call. Advance drives the
 * cursor until it is done, then resolves the references and calls OnPrepared, and only then counts
 * the build as finished. Abandoned is asked before any piece is built, so a destroyed holder or
 * root stops the work.
 */
#include "engine/runtime/SlicedPrepare.h"

#include "engine/runtime/Runtime.h"

namespace engine {

SlicedPrepare::SlicedPrepare(std::shared_ptr<const TemplateLibrary::Entry> entry, Node& holder)
    : entry_(std::move(entry)),
      holder_(&holder),
      cursor_(*entry_->prepared, *holder.GetScene(), &holder, ctx_, true) {
    ctx_.Reserve(TemplateLibrary::kBuildFixups);
}

bool SlicedPrepare::Abandoned() const {
    const Node* holder = holder_.Get();
    if (!holder || holder->IsDestroying()) return true;
    // No root yet means nothing has been built, so an empty root_ is not a loss here.
    if (cursor_.Root() == nullptr) return false;
    const Node* root = root_.Get();
    return !root || root->IsDestroying();
}

int SlicedPrepare::Advance(int budget) {
    if (resolved_ || Abandoned()) return 0;
    const bool started = cursor_.Root() != nullptr;
    try {
        const int built = cursor_.Advance(budget);
        if (!started) root_ = cursor_.Root();
        if (cursor_.Done()) {
            ctx_.ResolveAll();
            TemplateLibrary::NotePrepared(*cursor_.Root());
            resolved_ = true;
        }
        return built;
    } catch (...) {
        // A failed piece or reference must not leave a half-built instance in the scene.
        if (Node* root = cursor_.Root()) Runtime::Current().DestroyImmediate(*root);
        throw;
    }
}

}  // namespace engine

/*
 * Passes a group's changes on to the UI in two ways. A changed value makes its element's layout
 * stale and tells the tree that collected the group; enabling or disabling reports a change of
 * structure at the node instead.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/ComponentRegistry.h"
#include "engine/runtime/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void CanvasGroup::SetAlpha(float alpha) {
    // A non-finite alpha becomes 1, since std::clamp would let NaN through; 1.7 also ends as 1.
    // The comparison comes after the clamp, so setting 1.7 again marks nothing.
    if (AssignIfChanged(alpha_, std::clamp(std::isfinite(alpha) ? alpha : 1.0f, 0.0f, 1.0f))) MarkChanged();
}

void CanvasGroup::MarkChanged() {
    // Its element's layout is no longer current, even if the element is away from the UI now.
    if (RectTransform* rect = GetNode().GetComponent<RectTransform>()) rect->laidOut_ = false;
    // Null until a UI has collected the group.
    if (tree_) tree_->ElementChanged(*this);
}

void CanvasGroup::OnEnable() {
    NotifyUiStructureChanged(GetNode());
}

void CanvasGroup::OnDisable() {
    NotifyUiStructureChanged(GetNode());
}

void CanvasGroup::RegisterType() {
    using Reader = std::function<void(CanvasGroup&, const JsonView&, BuildContext&)>;
    ComponentRegistry::Instance()
        .Register<CanvasGroup>("CanvasGroup")
        .Field("_alpha",
               Reader([](CanvasGroup& g, const JsonView& v, BuildContext&) { g.alpha_ = v.Float(0, 1); }))
        .Field("_interactable", &CanvasGroup::interactable_)
        .Field("_blocksRaycasts", &CanvasGroup::blocksTouches_)
        .Field("_ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
}

}  // namespace engine

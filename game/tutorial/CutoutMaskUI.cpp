/*
 * Gives the node a highlight overlay and colours it on Awake.
 */
#include "game/tutorial/CutoutMaskUI.h"

#include "engine/runtime/Node.h"
#include "engine/ui/HighlightOverlay.h"

namespace Tutorial {

// Reuses an overlay already on the node, so repeated calls do not stack several.
engine::HighlightOverlay& CutoutMaskUI::Overlay() {
    if (auto* overlay = GetNode().GetComponent<engine::HighlightOverlay>()) return *overlay;
    return GetNode().AddComponent<engine::HighlightOverlay>();
}

void CutoutMaskUI::Awake() {
    Overlay().SetColor(_color);
}

}  // namespace Tutorial

/*
 * Sets a UI node's position at once and keeps the point in pending_, so that PlaceAgain can repeat
 * it once.
 */
#include "game/tutorial/ScreenPlacement.h"

#include "engine/runtime/Node.h"
#include "engine/ui/RectTransform.h"

namespace Tutorial {

void ScreenPlacement::Put(engine::Node& node, engine::Vector2 screenPoint) {
    if (auto* rect = node.GetComponent<engine::RectTransform>()) rect->SetScreenPosition(screenPoint);
}

void ScreenPlacement::Place(engine::Node& node, engine::Vector2 screenPoint) {
    Put(node, screenPoint);
    pending_ = screenPoint;
}

void ScreenPlacement::PlaceAgain(engine::Node& node) {
    if (!pending_) return;
    Put(node, *pending_);
    // Cleared so that later frames leave the node alone.
    pending_.reset();
}

}  // namespace Tutorial

/*
 * Creates UI nodes from code in one step: make the node, add its component, then set it up. Both
 * helpers return the component, not the node; call GetNode() on it to add children or more
 * components.
 */
#include "engine/ui/UiNodes.h"

#include "engine/runtime/Node.h"
#include "engine/runtime/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Canvas& AddCanvasNode(Scene& scene, std::string name, int sortOrder) {
    Canvas& canvas = scene.CreateNode(std::move(name)).AddComponent<Canvas>();
    canvas.SetSortOrder(sortOrder);
    return canvas;
}

RectTransform& AddUiNode(Node& parent, std::string name, Vector2 anchorMin, Vector2 anchorMax) {
    Node& node = parent.CreateChild(std::move(name));
    RectTransform& rect = node.AddComponent<RectTransform>();
    rect.SetAnchors(anchorMin, anchorMax);
    return rect;
}

}  // namespace engine

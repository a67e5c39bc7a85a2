#pragma once
// Building UI in code, in the same shapes content files describe:
//
//   Canvas& canvas = AddCanvasNode(scene, "Windows", 10);
//   RectTransform& panel = AddUiNode(canvas.GetNode(), "Panel");
//   panel.Stretch(40, 400, 40, 400);                       // insets from the screen's edges
//   panel.GetNode().AddComponent<Image>().SetSprite("panel");
//   RectTransform& ok = AddUiNode(panel.GetNode(), "Ok", {0.5f, 0}, {0.5f, 0});
//   ok.SetSizeDelta({360, 140});
//   ok.SetAnchoredPosition({0, 120});
#include <string>

#include "engine/core/Vector2.h"

namespace engine {

class Canvas;
class Node;
class RectTransform;
class Scene;

// A root node of `scene` with a Canvas of that sort order.
Canvas& AddCanvasNode(Scene& scene, std::string name, int sortOrder = 0);
// A child of `parent` with a RectTransform anchored at `anchorMin`..`anchorMax` (centre by default).
RectTransform& AddUiNode(Node& parent, std::string name, Vector2 anchorMin = {0.5f, 0.5f},
                         Vector2 anchorMax = {0.5f, 0.5f});

}  // namespace engine

#pragma once
// A drawing surface for UI elements: the nodes with a RectTransform below it. Canvases draw in
// ascending sort order (equal orders: the one enabled first is below); switching one off (the
// component or its node) hides its elements and takes them out of the pointer's reach.
//
// Scaling: layouts are authored in reference units (1080 x 1920 by default). The canvas maps them
// to the screen with one factor for both axes (see CanvasScale.h); the canvas rectangle is the
// screen's size in reference units, so anchored elements follow the screen's edges.
#include "engine/core/Vector2.h"
#include "engine/runtime/Component.h"
#include "engine/ui/CanvasScale.h"

namespace engine {

class Canvas final : public Component {
public:
    static void RegisterType();

    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order);
    const CanvasScaleSettings& Scaling() const { return scaling_; }
    void SetScaling(const CanvasScaleSettings& scaling) { scaling_ = scaling; }

    void OnEnable() override;
    void OnDisable() override;

private:
    int sortOrder_ = 0;
    CanvasScaleSettings scaling_;
};

}  // namespace engine

/*
 * Ties a canvas to the UI service: enabling adds it, disabling removes it, and a new sort order is
 * reported. Enabling goes through the current runtime's service, while the other two use Find and
 * skip the step when it gives null. Loaded fields go straight into the members, so loading does
 * not pass through SetSortOrder.
 */
#include "engine/ui/Canvas.h"

#include "engine/runtime/ComponentRegistry.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::SetSortOrder(int order) {
    sortOrder_ = order;
    // The canvases' drawing order changes: all of them are collected again.
    if (UiSystem* ui = UiSystem::Find()) ui->MarkDirty();
}

void Canvas::OnEnable() {
    Runtime::Current().Service<UiSystem>().AddCanvas(*this);
}

void Canvas::OnDisable() {
    if (UiSystem* ui = UiSystem::Find()) ui->RemoveCanvas(*this);
}

void Canvas::RegisterType() {
    using Reader = std::function<void(Canvas&, const JsonView&, BuildContext&)>;
    ComponentRegistry::Instance()
        .Register<Canvas>("Canvas")
        .Field("_sortOrder", &Canvas::sortOrder_)
        .Field("_scaleMode", Reader([](Canvas& c, const JsonView& v, BuildContext&) {
                   // The position in this list is cast to the enum, so the names must keep
                   // CanvasScaleMode's order: "Match" is 2.
                   c.scaling_.mode =
                       static_cast<CanvasScaleMode>(v.Enum({"Expand", "Shrink", "Match", "ConstantPixels"}));
               }))
        .Field("_referenceResolution", Reader([](Canvas& c, const JsonView& v, BuildContext&) {
                   const Vector2 r = v.Vec2();
                   // The negated test also refuses NaN, for which both comparisons are false.
                   if (!(r.x >= 1 && r.y >= 1)) v.Fail("expected a reference resolution of at least 1 x 1");
                   c.scaling_.referenceResolution = r;
               }))
        .Field("_match",
               Reader([](Canvas& c, const JsonView& v, BuildContext&) { c.scaling_.match = v.Float(0, 1); }));
}

}  // namespace engine

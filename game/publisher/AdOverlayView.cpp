/*
 * Builds a full-screen advertisement overlay on a canvas of its own and keeps its countdown up to
 * date. Open creates the nodes and holds on to the canvas node and the countdown text,
 * SetRemaining rewrites that text, and Close destroys the canvas node and drops both references.
 * Taps travel the other way, from the backdrop's button to the ad mediation service.
 */
#include "game/publisher/AdOverlayView.h"

#include <cmath>

#include "engine/platform/OutsideServices.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNodes.h"

namespace Publisher {

bool AdOverlayView::Shows() const {
    return engine::Runtime::HasCurrent() &&
           engine::Runtime::Current().Service<engine::RenderSystem>().Backend().DrawsAnything();
}

void AdOverlayView::Open(engine::AdFormat format, const std::string& placement) {
    // A second Open without a Close between them replaces the overlay; otherwise the earlier
    // canvas would stay with nothing referring to it.
    Close();
    engine::Canvas& canvas = engine::AddCanvasNode(*GetNode().GetScene(), "AdOverlay", kSortOrder);
    overlay_ = &canvas.GetNode();
    engine::RectTransform& dim = engine::AddUiNode(canvas.GetNode(), "Dim");
    dim.Stretch();
    auto& backdrop = dim.GetNode().AddComponent<engine::Image>();
    backdrop.SetSprite("white");
    backdrop.SetColor({0.05f, 0.06f, 0.09f, 0.97f});
    // The stretched backdrop makes the whole screen the tap target. The service is looked up at
    // the tap, since it may be gone by then.
    dim.GetNode().AddComponent<engine::Button>().OnClick().AddListener(*this, [] {
        if (engine::OutsideServices::HasCurrent()) engine::OutsideServices::Current().AdMediation().Click();
    });
    // A label covers 10 % to 90 % of the width and 8 % of the height from y up: the placement
    // spans 0.47 to 0.55, directly below the title at 0.55.
    auto label = [&](const char* name, float y, float size, const std::string& text) -> engine::Text& {
        engine::RectTransform& r = engine::AddUiNode(canvas.GetNode(), name, {0.1f, y}, {0.9f, y + 0.08f});
        engine::Text& t = r.GetNode().AddComponent<engine::Text>();
        t.SetText(text);
        t.SetFontSize(size);
        t.SetColor({1, 1, 1, 1});
        t.SetAlignment(engine::TextAlignment::MiddleCenter);
        return t;
    };
    label("Title", 0.55f, 72,
          format == engine::AdFormat::Rewarded ? "Rewarded advertisement" : "Advertisement");
    label("Placement", 0.47f, 40, placement);
    countdown_ = &label("Countdown", 0.36f, 48, "");
    // SetRemaining never computes a negative count, so -1 makes its first call write the text.
    shownSeconds_ = -1;
}

void AdOverlayView::SetRemaining(float seconds) {
    engine::Text* text = countdown_.Get();
    // Rounded up, so 4.2 seconds shows 5 and 0 appears only once the time has run out.
    int whole = static_cast<int>(std::ceil(std::max(0.0f, seconds)));
    if (!text || whole == shownSeconds_) return;
    shownSeconds_ = whole;
    text->SetText("Closes in " + std::to_string(whole));
}

void AdOverlayView::OnDestroy() {
    // The mediation must not keep a pointer to a destroyed view.
    if (engine::OutsideServices::HasCurrent())
        engine::OutsideServices::Current().AdMediation().SetOverlayView(nullptr);
    // The overlay is a root of the same scene: it goes with it (or was closed before).
    overlay_ = nullptr;
    countdown_ = nullptr;
}

void AdOverlayView::Close() {
    if (engine::Node* node = overlay_.Get()) engine::Runtime::Current().Destroy(*node);
    overlay_ = nullptr;
    countdown_ = nullptr;
}

}  // namespace Publisher

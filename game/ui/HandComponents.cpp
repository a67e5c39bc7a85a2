/*
 * Binds the field names used in content to C++ members, so that the registry can fill in the hand
 * panel's components. Hand and card views go through PanelFields first, which adds the fade fields
 * they share, and then chain their own. The drawing zone's area is the one field with a reader of
 * its own, because it is checked as it is read.
 */
#include "game/ui/HandComponents.h"

#include "engine/render/Camera.h"
#include "engine/runtime/ComponentRegistry.h"
#include "engine/storage/JsonView.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/DrawingInputZone.h"
#include "game/ui/HandUI.h"
#include "game/ui/hands/HandView.h"

namespace UI {

namespace {

// The fade timings every panel has, as members of the registered kind.
template <class Panel>
engine::ComponentTypeBuilder<Panel>& PanelFields(engine::ComponentTypeBuilder<Panel>& builder) {
    // The address of an inherited member has the base class's type, a pointer to a member of
    // CanvasGroupBased, even when the builder is for a derived panel. The casts turn it into a
    // pointer to a member of Panel, so a Panel that doesn't derive from CanvasGroupBased fails to
    // compile here.
    return builder
        .Field("_canvasGroup",
               static_cast<engine::Ref<engine::CanvasGroup> Panel::*>(&CanvasGroupBased::_canvasGroup))
        .Field("_showDelay", static_cast<float Panel::*>(&CanvasGroupBased::_showDelay))
        .Field("_fadeInDuration", static_cast<float Panel::*>(&CanvasGroupBased::_fadeInDuration))
        .Field("_fadeOutDuration", static_cast<float Panel::*>(&CanvasGroupBased::_fadeOutDuration));
}

}  // namespace

void RegisterHandComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    auto hand = registry.Register<Hands::HandView>("HandView");
    // PanelFields takes its builder by non-const reference, hence the named variable, and hands a
    // builder back so that the view's own fields follow the shared ones in one chain.
    PanelFields(hand)
        .Field("_energyView", &Hands::HandView::_energyView)
        .Field("_cardViews", &Hands::HandView::_cardViews)
        .Field("_deckViews", &Hands::HandView::_deckViews);
    auto card = registry.Register<Cards::CardView>("CardView");
    PanelFields(card)
        .Field("_button", &Cards::CardView::_button)
        .Field("_icon", &Cards::CardView::_icon)
        .Field("_cost", &Cards::CardView::_cost)
        .Field("_background", &Cards::CardView::_background)
        .Field("_defaultBackground", &Cards::CardView::_defaultBackground)
        .Field("_selectedBackground", &Cards::CardView::_selectedBackground)
        .Field("_blockedBackground", &Cards::CardView::_blockedBackground);
    registry.Register<Cards::DeckView>("DeckView")
        .Field("_icon", &Cards::DeckView::_icon)
        .Field("_cost", &Cards::DeckView::_cost);
    registry.Register<Hands::EnergyView>("EnergyView")
        .Field("_amount", &Hands::EnergyView::_amount)
        .Field("_fillImage", &Hands::EnergyView::_fillImage)
        .Field("_energyIconTransform", &Hands::EnergyView::_energyIconTransform);
    registry.Register<HandUI>("HandUI")
        .Field("_camera", &HandUI::_camera)
        .Field("_tutorialHandImage", &HandUI::_tutorialHandImage)
        .Field("_tutorialHandCanvas", &HandUI::_tutorialHandCanvas)
        .Field("_tutorialTapCanvas", &HandUI::_tutorialTapCanvas)
        .Field("_delayBeforeAction", &HandUI::_delayBeforeAction)
        .Field("_handScaleDuration", &HandUI::_handScaleDuration)
        .Field("_tapFadeDuration", &HandUI::_tapFadeDuration)
        .Field("_handScaleValue", &HandUI::_handScaleValue)
        .Field("_handFadeDuration", &HandUI::_handFadeDuration)
        .Field("_delayBetweenAction", &HandUI::_delayBetweenAction)
        .Field("_delayBetweenRestartSequence", &HandUI::_delayBetweenRestartSequence)
        .Field("_handMoveDuration", &HandUI::_handMoveDuration);
    // The area is given as four numbers in one array. For example, [0, 0.5, 1, 0.5] gives x 0, y
    // 0.5, the full width and half the height of the screen.
    registry.Register<DrawingInputZone>("DrawingInputZone")
        .Field("_area", [](DrawingInputZone& zone, const engine::JsonView& v, engine::BuildContext&) {
            // The length is checked ahead of the loop, which reads exactly four elements.
            if (!v.IsArray() || v.Size() != 4)
                v.Fail("expected [x, y, width, height] as fractions of the screen");
            float f[4];
            for (std::size_t i = 0; i < 4; ++i) f[i] = v.At(i).Float(0, 1);
            // Zero lies within the 0 to 1 bounds passed above, so an empty area needs this check:
            // [0.2, 0.2, 0, 0.5] is refused for its width.
            if (f[2] <= 0 || f[3] <= 0) v.Fail("expected a width and height greater than 0");
            zone._area = {f[0], f[1], f[2], f[3]};
        });
}

}  // namespace UI

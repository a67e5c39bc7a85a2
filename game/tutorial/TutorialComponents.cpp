#include "game/tutorial/TutorialComponents.h"

#include "engine/runtime/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/tutorial/CutoutMaskUI.h"
#include "game/tutorial/HandTapComponent.h"
#include "game/tutorial/ShowElementHole.h"
#include "game/tutorial/TimeScaler.h"
#include "game/tutorial/TutorialLocator.h"
#include "game/tutorial/TutorialText.h"
#include "game/tutorial/TutorialUIHand.h"

namespace Tutorial {

namespace {

template <class Hand>
engine::ComponentTypeBuilder<Hand>& HandFields(engine::ComponentTypeBuilder<Hand>& builder) {
    return builder
        .Field("_scrollComponent",
               static_cast<engine::Ref<HandTapComponent> Hand::*>(&TutorialUIHand::_scrollComponent))
        .Field("_canvasGroup",
               static_cast<engine::Ref<engine::CanvasGroup> Hand::*>(&TutorialUIHand::_canvasGroup));
}

}  // namespace

void RegisterTutorialComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<TutorialLocator>("TutorialLocator");
    registry.Register<TimeScaler>("TimeScaler").Field("_scaleDuration", &TimeScaler::_scaleDuration);
    registry.Register<ShowElementHole>("ShowElementHole")
        .Field("_canvasGroup", &ShowElementHole::_canvasGroup);
    registry.Register<TutorialText>("TutorialText").Field("_text", &TutorialText::_text);
    registry.Register<HandTapComponent>("HandTapComponent")
        .Field("_handRect", &HandTapComponent::_handRect)
        .Field("_circleRect", &HandTapComponent::_circleRect);
    auto hand = registry.Register<TutorialUIHand>("TutorialUIHand");
    HandFields(hand);
    auto withText = registry.Register<TutorialUIHandWithText>("TutorialUIHandWithText");
    HandFields(withText).Field("_text", &TutorialUIHandWithText::_text);
    registry.Register<CutoutMaskUI>("CutoutMaskUI")
        .Field("_material", &CutoutMaskUI::_material)
        .Field("_color", &CutoutMaskUI::_color);
}

}  // namespace Tutorial

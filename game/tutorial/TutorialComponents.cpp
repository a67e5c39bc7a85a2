/*
 * Tells the component registry which tutorial types exist and which of their members content may
 * fill. One call walks the types in turn: Register gives a builder, and each Field on it pairs a
 * key with a pointer to the member that receives the value. The keys repeat the member names, but
 * they are plain strings: renaming a member leaves its key alone, while changing a key cuts off
 * the content that uses it. Fields shared by the two hand types go through one helper.
 */
#include "game/tutorial/TutorialComponents.h"

#include "engine/runtime/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/infrastructure/LevelManagerController.h"
#include "game/tutorial/CutoutMaskUI.h"
#include "game/tutorial/HandTapComponent.h"
#include "game/tutorial/ShowElementHole.h"
#include "game/tutorial/TimeScaler.h"
#include "game/tutorial/Tutorial.h"
#include "game/tutorial/TutorialLocator.h"
#include "game/tutorial/TutorialText.h"
#include "game/tutorial/TutorialUIHand.h"
#include "game/ui/MyButton.h"
#include "game/ui/UpgradeWindow.h"
#include "game/ui/hands/HandView.h"

namespace Tutorial {

namespace {

// Adds the two fields both hand types share. The address of an inherited member is typed for the
// class that declares it, even when written through a derived class, so each pointer is cast to a
// member of Hand to fit that type's builder. The builder comes back by reference so that a caller
// can chain more fields onto it.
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
    // No fields here: the locator's three flags get their save names in its class definition, not
    // from content.
    registry.Register<TutorialLocator>("TutorialLocator");
    registry.Register<TimeScaler>("TimeScaler").Field("_scaleDuration", &TimeScaler::_scaleDuration);
    registry.Register<ShowElementHole>("ShowElementHole")
        .Field("_canvasGroup", &ShowElementHole::_canvasGroup);
    registry.Register<TutorialText>("TutorialText").Field("_text", &TutorialText::_text);
    registry.Register<HandTapComponent>("HandTapComponent")
        .Field("_handRect", &HandTapComponent::_handRect)
        .Field("_circleRect", &HandTapComponent::_circleRect);
    // Kept in a named variable because HandFields takes a non-const reference, which cannot bind
    // to a temporary.
    auto hand = registry.Register<TutorialUIHand>("TutorialUIHand");
    HandFields(hand);
    auto withText = registry.Register<TutorialUIHandWithText>("TutorialUIHandWithText");
    // The caption's group is declared in the derived type, so it is chained after the shared pair.
    HandFields(withText).Field("_text", &TutorialUIHandWithText::_text);
    // The obstacle, melee and archer steps follow one pattern: a hole, bounds, a left and a right
    // point, a text and a delay. The later stages have a delay and a duration instead of points to
    // draw between.
    registry.Register<Tutorial>("Tutorial")
        .Field("_levelManager", &Tutorial::_levelManager)
        .Field("_handView", &Tutorial::_handView)
        .Field("_selectionCardHole", &Tutorial::_selectionCardHole)
        .Field("_delayBeforeFirstStage", &Tutorial::_delayBeforeFirstStage)
        .Field("_drawObstacleHole", &Tutorial::_drawObstacleHole)
        .Field("_drawObstaclesBounds", &Tutorial::_drawObstaclesBounds)
        .Field("_drawObstacleLeftPoint", &Tutorial::_drawObstacleLeftPoint)
        .Field("_drawObstacleRightPoint", &Tutorial::_drawObstacleRightPoint)
        .Field("_drawToProtectText", &Tutorial::_drawToProtectText)
        .Field("_delayBeforeSecondStage", &Tutorial::_delayBeforeSecondStage)
        .Field("_drawMeleeHole", &Tutorial::_drawMeleeHole)
        .Field("_drawMeleesBounds", &Tutorial::_drawMeleesBounds)
        .Field("_drawMeleeLeftPoint", &Tutorial::_drawMeleeLeftPoint)
        .Field("_drawMeleeRightPoint", &Tutorial::_drawMeleeRightPoint)
        .Field("_drawMeleeText", &Tutorial::_drawMeleeText)
        .Field("_delayBeforeThirdStage", &Tutorial::_delayBeforeThirdStage)
        .Field("_drawArcherHole", &Tutorial::_drawArcherHole)
        .Field("_drawArchersBounds", &Tutorial::_drawArchersBounds)
        .Field("_drawArcherLeftPoint", &Tutorial::_drawArcherLeftPoint)
        .Field("_drawArcherRightPoint", &Tutorial::_drawArcherRightPoint)
        .Field("_drawArcherText", &Tutorial::_drawArcherText)
        .Field("_delayBeforeFourStage", &Tutorial::_delayBeforeFourStage)
        .Field("_fourStageDuration", &Tutorial::_fourStageDuration)
        .Field("_drawEnergyText", &Tutorial::_drawEnergyText)
        .Field("_drawEnergyHole", &Tutorial::_drawEnergyHole)
        .Field("_delayBeforeFiveStage", &Tutorial::_delayBeforeFiveStage)
        .Field("_fiveStageDuration", &Tutorial::_fiveStageDuration)
        .Field("_deckHole", &Tutorial::_deckHole)
        .Field("_deckPopupText", &Tutorial::_deckPopupText)
        .Field("_upgradeWindow", &Tutorial::_upgradeWindow)
        .Field("_startButton", &Tutorial::_startButton)
        .Field("_upgradeButtons", &Tutorial::_upgradeButtons)
        .Field("_upgradeExitButton", &Tutorial::_upgradeExitButton)
        .Field("_energyBuyButtonHole", &Tutorial::_energyBuyButtonHole);
    registry.Register<CutoutMaskUI>("CutoutMaskUI")
        .Field("_material", &CutoutMaskUI::_material)
        .Field("_color", &CutoutMaskUI::_color);
}

}  // namespace Tutorial

#pragma once
// The three tutorial stages, run one after the other just before the object's first frame, each
// only while its saved flag is unset:
//   1. first level, at 1.5x until the first wave: tap and draw the fence, the melee and the archer
//      card (the game frozen while the player picks a card), then the energy text;
//   2. the first level played at player level 2: the deck preview, the game frozen on real time;
//   3. the first upgrade window that can pay for it: the max-energy upgrade is the only choice.
// A level load in the middle of a stage (a restart, a level picked by hand) aborts the stage,
// undoes what it did to the game (speed, blocked cards, drawing switches, buttons) and runs it
// again on the new level. Every handler a step subscribes is dropped when the step ends.
//
// Nothing calls into it; code that plays through the pointer reads Hint().
#include <optional>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "game/gameplay/abilities/AbilityType.h"
#include "game/tutorial/TutorialFunnel.h"
#include "game/tutorial/TutorialHint.h"

namespace engine {
class RectTransform;
}
namespace Gameplay {
class Level;
}
namespace Infrastructure {
class LevelManagerBase;
class LevelManagerController;
}  // namespace Infrastructure
namespace UI {
class MyButton;
class UpgradeWindow;
}  // namespace UI
namespace UI::Cards {
class CardView;
}
namespace UI::Hands {
class HandView;
}

namespace Tutorial {

class ShowElementHole;
class TutorialText;

class Tutorial : public engine::Component {
public:
    // Every hole fades in and out over this long (seconds, real time).
    static constexpr float kHoleFadeTime = 0.35f;
    // The energy every drawing step of the first stage starts with.
    static constexpr int kRefillEnergy = 100;
    // Objects the player draws in each drawing step.
    static constexpr int kObjectsToDraw = 5;

    // Editor-set.
    engine::Ref<Infrastructure::LevelManagerController> _levelManager;
    engine::Ref<UI::Hands::HandView> _handView;
    engine::Ref<ShowElementHole> _selectionCardHole;

    float _delayBeforeFirstStage = 5;  // game seconds after the first wave, before the fence card
    engine::Ref<ShowElementHole> _drawObstacleHole;
    engine::Ref<engine::RectTransform> _drawObstaclesBounds;  // drawing is confined to it
    engine::Ref<engine::RectTransform> _drawObstacleLeftPoint;
    engine::Ref<engine::RectTransform> _drawObstacleRightPoint;
    engine::Ref<TutorialText> _drawToProtectText;

    float _delayBeforeSecondStage = 1;
    engine::Ref<ShowElementHole> _drawMeleeHole;
    engine::Ref<engine::RectTransform> _drawMeleesBounds;
    engine::Ref<engine::RectTransform> _drawMeleeLeftPoint;
    engine::Ref<engine::RectTransform> _drawMeleeRightPoint;
    engine::Ref<TutorialText> _drawMeleeText;

    float _delayBeforeThirdStage = 1;
    engine::Ref<ShowElementHole> _drawArcherHole;
    engine::Ref<engine::RectTransform> _drawArchersBounds;
    engine::Ref<engine::RectTransform> _drawArcherLeftPoint;
    engine::Ref<engine::RectTransform> _drawArcherRightPoint;
    engine::Ref<TutorialText> _drawArcherText;

    float _delayBeforeFourStage = 1;
    float _fourStageDuration = 3;  // game seconds the energy text stays
    engine::Ref<TutorialText> _drawEnergyText;
    engine::Ref<ShowElementHole> _drawEnergyHole;  // optional: frames the energy gauge meanwhile

    float _delayBeforeFiveStage = 1;  // game seconds after play starts on the second level
    float _fiveStageDuration = 3;     // real seconds the deck hint stays (the game is frozen)
    engine::Ref<ShowElementHole> _deckHole;
    engine::Ref<TutorialText> _deckPopupText;

    engine::Ref<UI::UpgradeWindow> _upgradeWindow;
    engine::Ref<UI::MyButton> _startButton;
    std::vector<engine::Ref<UI::MyButton>> _upgradeButtons;  // index 1: the max-energy upgrade
    engine::Ref<UI::MyButton> _upgradeExitButton;            // optional: closes the upgrade window
    engine::Ref<ShowElementHole> _energyBuyButtonHole;

    // What the running stage asks of the player now.
    TutorialHint Hint() const;
    // 0 while no stage runs, else the running stage's number (1-3).
    int RunningStage() const { return stage_; }

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Run();
    engine::Routine FirstStageRoutine();
    engine::Routine SecondStageRoutine(bool levelJustLoaded);
    engine::Routine ThirdStageRoutine();
    // Pieces of the first stage.
    engine::Routine CardStep(UI::Cards::CardView& card, const FunnelStep& selected, bool blockAll);
    engine::Routine DrawStep(ShowElementHole* hole, TutorialText* text, engine::RectTransform* bounds,
                             engine::RectTransform* left, engine::RectTransform* right);
    void EndDrawStep(ShowElementHole* hole, TutorialText* text);
    engine::Routine UnitStep(Gameplay::Abilities::AbilityType type, const char* foundLog,
                             const FunnelStep& selected, const FunnelStep& used, ShowElementHole* hole,
                             TutorialText* text, engine::RectTransform* bounds, engine::RectTransform* left,
                             engine::RectTransform* right);
    bool HandDealt() const;
    UI::Cards::CardView* FindObstacleCard() const;
    UI::Cards::CardView* FindUnitCard(Gameplay::Abilities::AbilityType type) const;
    bool EnergyUpgradeAffordable() const;
    void ReleaseUpgradeButtons();

    Infrastructure::LevelManagerBase* Manager() const;
    Gameplay::Level* CurrentLevel() const;
    void BlockAllCards(bool blocked);
    static void RefillEnergy();

    void OnLevelLoaded();
    void BindToLevel(Gameplay::Level* level);
    // Undoes what the running stage did to the game; the stage's routine is stopped.
    void AbortStage();

    void HintWait() { hint_ = {TutorialHint::Action::Wait, {}, {}}; }
    void HintNone() { hint_ = {TutorialHint::Action::None, {}, {}}; }
    void HintTap(engine::RectTransform* target);
    void HintDrag(engine::RectTransform* from, engine::RectTransform* to);

    struct HintState {
        TutorialHint::Action action = TutorialHint::Action::None;
        engine::Ref<engine::RectTransform> from, to;
    };
    HintState hint_;

    engine::RoutineHandle runner_;
    engine::RoutineHandle stageRoutine_;
    int stage_ = 0;
    // The stage has taken hold of a level (stage 1 from the start, stage 2 once its level loaded,
    // stage 3 once its window showed): a level load from here on restarts the stage.
    bool boundToLevel_ = false;
    engine::Ref<Gameplay::Level> stageLevel_;
    bool stageDone_ = false;
    bool restartStage_ = false;
    engine::Ref<Infrastructure::LevelManagerBase> listening_;
};

}  // namespace Tutorial

/*
 * Runs the tutorial stages as nested routines. Run starts one stage at a time and polls two flags:
 * stageDone_, set by the stage itself, and restartStage_, set by OnLevelLoaded after AbortStage
 * has cleaned up. A stage calls BindToLevel once it has a level to hold, and from then on a load
 * of a different level restarts it. Steps show holes, texts and the pointing hand, block cards or
 * buttons, then wait on an event flag or a polled condition. Along the way they write hint_, which
 * Hint turns into screen points on request.
 */
#include "game/tutorial/Tutorial.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/runtime/Node.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/abilities/DrawObstaclesAbility.h"
#include "game/gameplay/abilities/DrawUnitsAbility.h"
#include "game/gameplay/abilities/IEnergyStorage.h"
#include "game/gameplay/cards/ICard.h"
#include "game/gameplay/entities/Unit.h"
#include "game/gameplay/hands/HandController.h"
#include "game/gameplay/level/GameLevelSystem.h"
#include "game/gameplay/level/Level.h"
#include "game/gameplay/obstacles/Obstacle.h"
#include "game/gameplay/waves/EnemyWaveSystem.h"
#include "game/infrastructure/LevelManagerBase.h"
#include "game/infrastructure/LevelManagerController.h"
#include "game/progression/Statistics.h"
#include "game/tutorial/ShowElementHole.h"
#include "game/tutorial/StepSubscription.h"
#include "game/tutorial/TimeScaler.h"
#include "game/tutorial/TutorialFunnel.h"
#include "game/tutorial/TutorialLocator.h"
#include "game/tutorial/TutorialText.h"
#include "game/ui/HandUI.h"
#include "game/ui/MyButton.h"
#include "game/ui/StatUpgradeView.h"
#include "game/ui/UpgradeWindow.h"
#include "game/ui/cards/CardView.h"
#include "game/ui/hands/HandView.h"

namespace Tutorial {

using engine::Wait::NextFrame;
using engine::Wait::RealSeconds;
using engine::Wait::Seconds;
using engine::Wait::Until;
using engine::Wait::While;
using Gameplay::Abilities::AbilityType;
using UI::Cards::CardView;

namespace {

// In force from the wait for the first wave until the freeze for the fence card.
constexpr float kFirstStageSpeed = 1.5f;

engine::RectTransform* RectOf(engine::Node& node) {
    return node.GetComponent<engine::RectTransform>();
}

engine::Vector2 CentreOf(const engine::RectTransform& rect) {
    return rect.ScreenRect().Center();
}

engine::Vector3 AsPoint(engine::Vector2 p) {
    return {p.x, p.y, 0};
}

void TapWithHand(engine::RectTransform& target) {
    UI::HandUI::TapAtTarget(AsPoint(CentreOf(target)), UI::HandUI::Space::UI, 1);
}

// When Instance returns null, the three speed helpers do nothing and the stage goes on without its
// speed changes.
void SetSpeed(float target) {
    if (TimeScaler* scaler = TimeScaler::Instance()) scaler->SetTimeScale(target);
}
void StopTime() {
    if (TimeScaler* scaler = TimeScaler::Instance()) scaler->SetStopTime();
}
void NormalSpeed() {
    if (TimeScaler* scaler = TimeScaler::Instance()) scaler->SetNormalScale();
}

void ShowHole(ShowElementHole* hole) {
    if (hole) hole->Show(Tutorial::kHoleFadeTime);
}
void HideHole(ShowElementHole* hole) {
    if (hole) hole->Hide(Tutorial::kHoleFadeTime);
}
void ShowText(TutorialText* text) {
    if (text) text->Show();
}
void HideText(TutorialText* text) {
    if (text) text->Hide();
}

// The upgrade card a buy button belongs to, if any.
UI::StatUpgradeView* ViewOf(UI::MyButton& button) {
    return button.GetNode().GetComponentInParent<UI::StatUpgradeView>();
}

}  // namespace

// --- Hint --------------------------------------------------------------------------------------

TutorialHint Tutorial::Hint() const {
    // Positions are worked out at each call from the live rectangles, so the answer follows a
    // target that moves. A tap aims at the centre of the rectangle, a drag runs from pivot to
    // pivot.
    TutorialHint hint;
    hint.action = hint_.action;
    using Action = TutorialHint::Action;
    if (hint.action == Action::Tap) {
        const engine::RectTransform* target = hint_.from.Get();
        // A target that is gone, or was null when the hint was set, has no position to give, so
        // the reader is told to wait.
        if (!target) return {Action::Wait, {}, {}};
        hint.from = hint.to = CentreOf(*target);
    } else if (hint.action == Action::Drag) {
        const engine::RectTransform* from = hint_.from.Get();
        const engine::RectTransform* to = hint_.to.Get();
        if (!from || !to) return {Action::Wait, {}, {}};
        hint.from = from->PivotOnScreen();
        hint.to = to->PivotOnScreen();
    }
    return hint;
}

void Tutorial::HintTap(engine::RectTransform* target) {
    hint_ = {TutorialHint::Action::Tap, target, nullptr};
}

void Tutorial::HintDrag(engine::RectTransform* from, engine::RectTransform* to) {
    hint_ = {TutorialHint::Action::Drag, from, to};
}

// --- Lifecycle ---------------------------------------------------------------------------------

void Tutorial::Start() {
    if (Infrastructure::LevelManagerBase* manager = Manager()) {
        manager->OnLevelLoaded.Subscribe(this, &Tutorial::OnLevelLoaded);
        // Remembers the manager actually subscribed to: the controller's current one may be
        // another by the time OnDestroy unsubscribes.
        listening_ = manager;
    } else {
        engine::Log::Error("Tutorial '{}' has no level manager to follow", GetNode().Name());
    }
    runner_ = StartRoutine(Run());
}

void Tutorial::OnDestroy() {
    // The drawing switches are process-wide: a stage cut short by leaving the scene lets go of them.
    if (stage_ != 0 && boundToLevel_) {
        // The speed needs no reset here, because TimeScaler clears its own factor when it is
        // destroyed.
        GameLevelSystem::SetConstantDrawing(false);
        GameLevelSystem::ResetBounds();
    }
    if (Infrastructure::LevelManagerBase* manager = listening_.Get())
        manager->OnLevelLoaded.Unsubscribe(this, &Tutorial::OnLevelLoaded);
    listening_.Reset();
}

Infrastructure::LevelManagerBase* Tutorial::Manager() const {
    const Infrastructure::LevelManagerController* controller = _levelManager.Get();
    return controller ? controller->Current() : nullptr;
}

Gameplay::Level* Tutorial::CurrentLevel() const {
    const Infrastructure::LevelManagerBase* manager = Manager();
    return manager ? manager->CurrentLevel() : nullptr;
}

// --- Stage control -----------------------------------------------------------------------------

engine::Routine Tutorial::Run() {
    using Flag = TutorialLocator::Flag& (*)();
    // Indexed by stage - 1, so stage 2 reads SecondStage. Each flag is read when the loop reaches
    // its stage, not all of them up front.
    constexpr Flag kFlags[] = {&TutorialLocator::FirstStage, &TutorialLocator::SecondStage,
                               &TutorialLocator::ThirdStage};
    for (int stage = 1; stage <= 3; ++stage) {
        if (kFlags[stage - 1]().Value()) continue;
        // False on a stage's first run and true on a rerun, which a level load has caused. Stage 2
        // needs to know, because the event it would wait for has already fired.
        bool levelJustLoaded = false;
        for (;;) {
            stage_ = stage;
            // Cleared before the routine starts: stageDone_ is still true from the stage before,
            // and the wait below would otherwise end at once.
            stageDone_ = restartStage_ = boundToLevel_ = false;
            stageLevel_.Reset();
            switch (stage) {
                case 1:
                    stageRoutine_ = StartRoutine(FirstStageRoutine());
                    break;
                case 2:
                    stageRoutine_ = StartRoutine(SecondStageRoutine(levelJustLoaded));
                    break;
                default:
                    stageRoutine_ = StartRoutine(ThirdStageRoutine());
                    break;
            }
            co_await Until([this] { return stageDone_ || restartStage_; });
            if (stageDone_) break;
            levelJustLoaded = true;
        }
    }
    // With stage_ at 0, OnLevelLoaded ignores every later load.
    stage_ = 0;
    HintNone();
}

// A load of the level the stage holds (its own first load) changes nothing; any other level
// (a restart makes a new one) takes the stage back to its start.
void Tutorial::OnLevelLoaded() {
    // A stage that is not bound yet holds nothing that a load could disturb; stage 2 even waits
    // for that load through its own subscription.
    if (stage_ == 0 || !boundToLevel_ || stageDone_) return;
    // If the held level has been destroyed, stageLevel_ reads as null and the load counts as a new
    // level.
    if (stageLevel_ && CurrentLevel() == stageLevel_.Get()) return;
    AbortStage();
    restartStage_ = true;
}

void Tutorial::BindToLevel(Gameplay::Level* level) {
    // Kept apart from stageLevel_, which turns null when the level dies while the stage still has
    // to be undone.
    boundToLevel_ = true;
    stageLevel_ = level;
}

void Tutorial::AbortStage() {
    // Stopped before the cleanup so that the stage cannot go on and change things again;
    // destroying its locals also drops the handlers of the step it was in.
    StopRoutine(stageRoutine_);
    stageRoutine_ = {};
    boundToLevel_ = false;
    stageLevel_.Reset();
    HintWait();
    // Besides unfreezing at once, this sets the remembered speed to 1. If a freeze were left at 0,
    // the StopTime of the rerun would remember 0 and NormalSpeed would then return to a frozen
    // game.
    if (TimeScaler* scaler = TimeScaler::Instance()) scaler->RestartTime();
    BlockAllCards(false);
    GameLevelSystem::SetConstantDrawing(false);
    GameLevelSystem::ResetBounds();
    UI::HandUI::Stop();
    // Hides everything the card, drawing and popup steps may have shown, without tracking which
    // step was cut short.
    for (ShowElementHole* hole :
         {_selectionCardHole.Get(), _drawObstacleHole.Get(), _drawMeleeHole.Get(), _drawArcherHole.Get(),
          _drawEnergyHole.Get(), _deckHole.Get(), _energyBuyButtonHole.Get()})
        HideHole(hole);
    for (TutorialText* text : {_drawToProtectText.Get(), _drawMeleeText.Get(), _drawArcherText.Get(),
                               _drawEnergyText.Get(), _deckPopupText.Get()})
        HideText(text);
    // Only stage 3 switches these buttons off, so an abort of an earlier stage leaves them as they
    // are.
    if (stage_ == 3) ReleaseUpgradeButtons();
}

void Tutorial::ReleaseUpgradeButtons() {
    // Used both at the normal end of stage 3 and when it is aborted.
    for (UI::MyButton* button : {_startButton.Get(), _upgradeExitButton.Get()})
        if (button) button->SetInteractable(true);
    // The buy buttons take clicks again as the money allows, not only at the window's next refresh.
    for (const auto& ref : _upgradeButtons)
        if (UI::MyButton* button = ref.Get())
            if (UI::StatUpgradeView* view = ViewOf(*button)) view->CheckMoney();
}

void Tutorial::BlockAllCards(bool blocked) {
    // Reaches only the views the hand lists at the time of the call.
    if (const UI::Hands::HandView* hand = _handView.Get())
        for (const auto& ref : hand->CardViews())
            if (CardView* view = ref.Get()) view->SetClickBlocking(blocked);
}

void Tutorial::RefillEnergy() {
    if (Gameplay::Hands::HandController* controller = GameLevelSystem::HandController())
        controller->EnergyStorage().SetMax(kRefillEnergy);
}

// --- First stage -------------------------------------------------------------------------------

bool Tutorial::HandDealt() const {
    const UI::Hands::HandView* hand = _handView.Get();
    // The controller is required too: RefillEnergy runs right after this wait and does nothing
    // without one.
    if (!hand || !GameLevelSystem::HandController()) return false;
    bool passedCard = false;
    for (const auto& ref : hand->CardViews()) {
        const CardView* view = ref.Get();
        // Stops at the first view without a card, so what counts is a card in front: card, empty,
        // card gives true, while empty, card gives false, and so does a hand with no views.
        if (!view || !view->CardInfo()) break;
        passedCard = true;
    }
    return passedCard;
}

CardView* Tutorial::FindObstacleCard() const {
    // Goes by the class of the card's ability and takes the first match in hand order. Views
    // without a card are skipped, as there is no ability to look at. Null means no such card is in
    // the hand now, and the caller polls until one is.
    if (const UI::Hands::HandView* hand = _handView.Get())
        for (const auto& ref : hand->CardViews())
            if (CardView* view = ref.Get(); view && view->CardInfo())
                if (dynamic_cast<const Gameplay::Abilities::DrawObstaclesAbility*>(
                        &view->CardInfo()->Ability()))
                    return view;
    return nullptr;
}

// The first view in hand order that draws units of `type`.
CardView* Tutorial::FindUnitCard(AbilityType type) const {
    // The class alone is not enough here: the melee and the archer step both look for
    // DrawUnitsAbility and differ only in the type they pass.
    if (const UI::Hands::HandView* hand = _handView.Get())
        for (const auto& ref : hand->CardViews())
            if (CardView* view = ref.Get(); view && view->CardInfo())
                if (const auto* units = dynamic_cast<const Gameplay::Abilities::DrawUnitsAbility*>(
                        &view->CardInfo()->Ability());
                    units && units->AbilityType() == type)
                    return view;
    return nullptr;
}

engine::Routine Tutorial::FirstStageRoutine() {
    HintWait();

    co_await Until([this] { return CurrentLevel() != nullptr; });
    engine::Ref<Gameplay::Level> level = CurrentLevel();
    // Bound this early, so that a restart at any later point of the stage takes it back to the
    // start.
    BindToLevel(level.Get());
    engine::Log::Message("Level {} finded", level->GetNode().Name());
    // Reached again on each rerun of the stage, so the call is repeated after a restart.
    ReportFunnelStep(TutorStarted);

    // The lambda holds its own Ref. If the level dies the condition stays false, and the routine
    // waits here until OnLevelLoaded aborts it.
    co_await Until([this, level] { return level && level->LevelStarted() && HandDealt(); });
    // Keeps the player from playing cards before the fence step, which opens just one of them.
    BlockAllCards(true);
    RefillEnergy();

    co_await Until([level] {
        return level && level->GetNode().GetComponentInChildren<Gameplay::EnemyWaveSystem>() != nullptr;
    });
    engine::Ref<Gameplay::EnemyWaveSystem> waves =
        level->GetNode().GetComponentInChildren<Gameplay::EnemyWaveSystem>();
    engine::Log::Message("System {} finded", waves->GetNode().Name());
    {
        bool waveSpawned = false;
        // Subscribed before the speed goes up and the wait begins, so a wave spawned meanwhile is
        // not missed. Being declared after waveSpawned, the subscription is destroyed first, and
        // the handler never writes to a dead flag.
        StepSubscription<> spawned(waves->OnWaveSpawned, *waves, [&waveSpawned] { waveSpawned = true; });
        SetSpeed(kFirstStageSpeed);
        co_await Until([&waveSpawned] { return waveSpawned; });
    }
    engine::Log::Message("Enemies spawned");
    // Counts game time: at a steady factor of 1.5, the default 5 seconds pass in about 3.3 real
    // seconds.
    co_await Seconds(_delayBeforeFirstStage);

    // Obstacles: the speed is set back to normal, not to the 1.5 in force before the freeze.
    co_await Until([this] { return FindObstacleCard() != nullptr; });
    engine::Ref<CardView> fence = FindObstacleCard();
    StopTime();
    co_await CardStep(*fence, TutorFenceCardSelected, true);
    engine::Log::Message("Card clicked");
    co_await DrawStep(_drawObstacleHole.Get(), _drawToProtectText.Get(), _drawObstaclesBounds.Get(),
                      _drawObstacleLeftPoint.Get(), _drawObstacleRightPoint.Get());
    engine::Log::Message("Drawed {} obstacles amount", GameLevelSystem::DrawingObjectsAmount());
    ReportFunnelStep(TutorFenceCardUsed);
    EndDrawStep(_drawObstacleHole.Get(), _drawToProtectText.Get());
    // Starts from the frozen 0 and rises over _scaleDuration; the remembered 1.5 is left unused.
    SetSpeed(1);

    // The stroke that completed the count may still be under the finger; the pause before the next
    // card starts only once it is lifted.
    co_await While([] { return engine::Input::GetPointerHeld(); });
    // This pause also gives the speed tween time to finish. UnitStep remembers the speed of the
    // moment it freezes the game, so a pause ending in mid-tween would make it remember, and later
    // restore, a speed below 1. With the defaults the tween takes 0.5 real seconds, while one game
    // second at a factor of at most 1 takes longer at ordinary game speed.
    co_await Seconds(_delayBeforeSecondStage);
    co_await UnitStep(AbilityType::SpawnMeleeAUnits, "Melee Card finded", TutorMeleeCardSelected,
                      TutorMeleeCardUsed, _drawMeleeHole.Get(), _drawMeleeText.Get(), _drawMeleesBounds.Get(),
                      _drawMeleeLeftPoint.Get(), _drawMeleeRightPoint.Get());

    co_await While([] { return engine::Input::GetPointerHeld(); });
    co_await Seconds(_delayBeforeThirdStage);
    co_await UnitStep(AbilityType::SpawnArcherAUnits, "Archer Card finded", TutorArcherCardSelected,
                      TutorArcherCardUsed, _drawArcherHole.Get(), _drawArcherText.Get(),
                      _drawArchersBounds.Get(), _drawArcherLeftPoint.Get(), _drawArcherRightPoint.Get());

    co_await While([] { return engine::Input::GetPointerHeld(); });
    co_await Seconds(_delayBeforeFourStage);
    // The game is not frozen for this popup; it runs on for _fourStageDuration with the cards
    // still blocked.
    ShowHole(_drawEnergyHole.Get());
    ShowText(_drawEnergyText.Get());
    ReportFunnelStep(TutorEnergyPopupShowed);
    co_await Seconds(_fourStageDuration);
    HideText(_drawEnergyText.Get());
    HideHole(_drawEnergyHole.Get());
    // The drawing steps end with the cards blocked, so this is where the hand is given back to the
    // player.
    BlockAllCards(false);
    HintNone();
    TutorialLocator::SetFirstStageComplete();
    // No wait lies between saving the flag and this line, so a level load cannot restart a stage
    // already saved as complete.
    stageDone_ = true;
}

// The hole and the hand on one card until the player taps it; only that card takes the tap. The
// stage goes on with the card selected and every card blocked.
engine::Routine Tutorial::CardStep(CardView& card, const FunnelStep& selected, bool blockAll) {
    // The card may be destroyed while the step waits, so after the co_await it is reached only
    // through this Ref; the reference parameter is used only before it.
    engine::Ref<CardView> view = &card;
    engine::Ref<engine::RectTransform> rect = RectOf(card.CachedTransform());
    if (ShowElementHole* hole = _selectionCardHole.Get(); hole && rect) hole->Show(*rect, kHoleFadeTime);
    if (rect) TapWithHand(*rect);
    {
        bool clicked = false;
        // Clears a selection left from before the step, so that the card enters the wait
        // unselected.
        card.Unselect();
        card.SetClickBlocking(false);
        // The inner block ends the subscription as soon as the tap has come, before clicked goes
        // out of scope.
        StepSubscription<CardView&> click(card.OnClick, card, [&clicked](CardView&) { clicked = true; });
        HintTap(rect.Get());
        co_await Until([&clicked] { return clicked; });
    }
    HintWait();
    ReportFunnelStep(selected);
    // The fence step blocks the whole hand again, as its last full block was before the first
    // wave. UnitStep has blocked the hand itself shortly before, so there only the tapped card has
    // to be closed.
    if (blockAll) {
        BlockAllCards(true);
    } else if (CardView* tapped = view.Get()) {
        tapped->SetClickBlocking(true);
    }
    HideHole(_selectionCardHole.Get());
    UI::HandUI::Stop();
}

// Confines drawing to `bounds` and keeps the stroke going across lifts of the finger until the
// player has drawn enough; the hand shows the stroke meanwhile.
engine::Routine Tutorial::DrawStep(ShowElementHole* hole, TutorialText* text, engine::RectTransform* bounds,
                                   engine::RectTransform* left, engine::RectTransform* right) {
    ShowHole(hole);
    ShowText(text);
    engine::Ref<engine::RectTransform> area = bounds;
    // The area was just switched on and is laid out at the next layout pass: the bounds follow its
    // rectangle every frame (also through a change of the screen's size).
    if (bounds) GameLevelSystem::SetBounds(bounds->ScreenRect());
    GameLevelSystem::SetConstantDrawing(true);
    // Gives the layout pass a frame to run before the hand is sent between the two points.
    co_await NextFrame();
    if (left && right) {
        UI::HandUI::MoveToTarget(left->GetNode(), right->GetNode(), UI::HandUI::Space::UI);
        HintDrag(left, right);
    }
    // Ends at 5 objects or more, so a stroke that takes the count from 4 to 7 also finishes the
    // step. Amounts are polled, with no event involved.
    while (GameLevelSystem::DrawingObjectsAmount() < kObjectsToDraw) {
        // If the area is destroyed, the bounds set last stay in force.
        if (const engine::RectTransform* rect = area.Get()) GameLevelSystem::SetBounds(rect->ScreenRect());
        co_await NextFrame();
    }
}

// The counterpart of DrawStep, which returns with drawing still confined and constant so that the
// caller can log the amount and report the step first. Every DrawStep needs this call after it, or
// those switches stay on.
void Tutorial::EndDrawStep(ShowElementHole* hole, TutorialText* text) {
    HintWait();
    HideHole(hole);
    HideText(text);
    GameLevelSystem::SetConstantDrawing(false);
    GameLevelSystem::ResetBounds();
    UI::HandUI::Stop();
}

engine::Routine Tutorial::UnitStep(AbilityType type, const char* foundLog, const FunnelStep& selected,
                                   const FunnelStep& used, ShowElementHole* hole, TutorialText* text,
                                   engine::RectTransform* bounds, engine::RectTransform* left,
                                   engine::RectTransform* right) {
    // Called once per step, paired with the NormalSpeed at the end. A second call after the speed
    // had reached 0 would remember 0, and the game would stay frozen.
    StopTime();
    RefillEnergy();
    BlockAllCards(true);
    co_await Until([this, type] { return FindUnitCard(type) != nullptr; });
    engine::Log::Message("{}", foundLog);
    // Time stays stopped; the speed remembered above is the one given back after drawing.
    co_await CardStep(*FindUnitCard(type), selected, false);
    co_await DrawStep(hole, text, bounds, left, right);
    engine::Log::Message("Drawed {} units amount", GameLevelSystem::DrawingObjectsAmount());
    ReportFunnelStep(used);
    EndDrawStep(hole, text);
    NormalSpeed();
}

// --- Second stage ------------------------------------------------------------------------------

// Runs on the first level played at player level 2 or later: a player whose level jumped past 2
// still gets the deck hint, and with it the upgrade window.
engine::Routine Tutorial::SecondStageRoutine(bool levelJustLoaded) {
    HintNone();
    engine::Ref<Gameplay::Level> level;
    bool loaded = false;
    // On a rerun the load has already happened, so the current level is taken instead of waiting
    // for another. On a first run the stage waits for the next load even if the player level is
    // already 2 or more.
    if (levelJustLoaded && Statistics::PlayerLevel() >= 2) {
        level = CurrentLevel();
        loaded = level != nullptr;
    }
    if (!loaded) {
        Infrastructure::LevelManagerBase* manager = Manager();
        if (!manager) co_return;  // logged at start; nothing can ever load
        // Loads below player level 2 are passed over: with loads at levels 1, 1 and 2, only the
        // third ends the wait. The handler writes to the locals above by reference, and the block
        // ends the subscription while they still live.
        StepSubscription<> levelLoaded(manager->OnLevelLoaded, *manager, [this, &level, &loaded] {
            if (Statistics::PlayerLevel() < 2) return;
            loaded = true;
            level = CurrentLevel();
        });
        co_await Until([&loaded] { return loaded; });
    }
    // The stage's own OnLevelLoaded ignored this load, as nothing was bound yet; a different level
    // from here on restarts the stage.
    BindToLevel(level.Get());
    co_await Until([level] { return level && level->LevelStarted(); });
    co_await Seconds(_delayBeforeFiveStage);

    BlockAllCards(true);
    ShowHole(_deckHole.Get());
    ShowText(_deckPopupText.Get());
    StopTime();
    HintWait();
    // Must be real time: with the speed factor at 0, a wait in game seconds would not end.
    co_await RealSeconds(_fiveStageDuration);

    NormalSpeed();
    BlockAllCards(false);
    HideHole(_deckHole.Get());
    HideText(_deckPopupText.Get());
    HintNone();
    TutorialLocator::SetSecondStageComplete();
    stageDone_ = true;
}

// --- Third stage -------------------------------------------------------------------------------

bool Tutorial::EnergyUpgradeAffordable() const {
    if (Statistics::EnergyLevel() > 1) return true;  // bought already: the stage just completes
    // Lists with fewer than two buttons have no energy upgrade, and the stage then does not start
    // unless the upgrade is already bought.
    UI::MyButton* button = _upgradeButtons.size() > 1 ? _upgradeButtons[1].Get() : nullptr;
    if (!button) return false;
    if (const UI::StatUpgradeView* view = ViewOf(*button))
        return view->CanBeUpgraded() && UI::StatUpgradeView::HasEnoughMoney(view->Price());
    // Without an upgrade card around the button there is no price to check, so the button's own
    // state decides.
    return button->Interactable();
}

// Starts on the first showing of the upgrade window that can pay for the energy upgrade: with
// only that button enabled, a player who cannot afford it would be stuck in the window.
engine::Routine Tutorial::ThirdStageRoutine() {
    HintNone();
    // A StepSubscription can be neither copied nor moved and has no empty state, so the optional
    // builds it in place only if there is a manager. Its handler just logs, and lasts until the
    // routine ends.
    std::optional<StepSubscription<>> levelLoaded;
    if (Infrastructure::LevelManagerBase* manager = Manager())
        levelLoaded.emplace(manager->OnLevelLoaded, *manager, [] {
            if (Statistics::PlayerLevel() >= 3) engine::Log::Message("UpgradeWindowTutorial started");
        });
    // Both conditions must hold in the same poll. A window opened with too little money leaves the
    // stage waiting, until the money suffices while it is open or at a later showing.
    co_await Until([this] {
        const UI::UpgradeWindow* window = _upgradeWindow.Get();
        return window && window->IsShown() && EnergyUpgradeAffordable();
    });
    engine::Log::Message("UpgradeWindow showed");
    // Bound only now, so loads during the long wait above do not restart the stage.
    BindToLevel(CurrentLevel());

    if (UI::MyButton* start = _startButton.Get()) start->SetInteractable(false);
    if (UI::MyButton* exit = _upgradeExitButton.Get()) exit->SetInteractable(false);
    // Covers the energy button as well, which is why that one is enabled after the loop and not
    // before.
    for (const auto& ref : _upgradeButtons)
        if (UI::MyButton* button = ref.Get()) button->SetInteractable(false);
    UI::MyButton* energy = _upgradeButtons.size() > 1 ? _upgradeButtons[1].Get() : nullptr;
    if (energy) {
        energy->SetInteractable(true);
        if (engine::RectTransform* rect = RectOf(energy->GetNode())) {
            if (ShowElementHole* hole = _energyBuyButtonHole.Get()) hole->Show(*rect, kHoleFadeTime);
            TapWithHand(*rect);
            HintTap(rect);
        }
    }

    // Watches the saved level and not the click, so a tap that buys nothing does not end the
    // stage. If the upgrade was bought earlier, the level is above 1 and the wait passes at once.
    co_await While([] { return Statistics::EnergyLevel() == 1; });
    engine::Log::Message("Energy upgraded");
    ReportFunnelStep(TutorFirstUpgradeDone);
    HideHole(_energyBuyButtonHole.Get());
    // The buttons come back before the stage is marked complete, since a level load after that no
    // longer runs AbortStage.
    ReleaseUpgradeButtons();
    UI::HandUI::Stop();
    HintNone();
    TutorialLocator::SetThirdStageComplete();
    ReportFunnelStep(TutorCompleted);
    stageDone_ = true;
}

}  // namespace Tutorial

/*
 * Moves the scene through one level's windows: the game window on load, an end window on a win or
 * loss, then a restart or the walk through the unlock windows. Init connects both sides, the
 * buttons and the level manager's events, and starts with everything hidden. Two flags, cleared on
 * each load, decide which clicks still count: started_ for play and exiting_ for the ways out.
 * Windows are optional, and a missing one is skipped.
 */
#include "game/ui/SceneUI.h"

#include "engine/core/Log.h"
#include "engine/runtime/Node.h"
#include "engine/ui/Text.h"
#include "game/common/MyVibration.h"
#include "game/gameplay/level/Level.h"
#include "game/gameplay/level/LevelStatistics.h"
#include "game/infrastructure/LevelManagerBase.h"
#include "game/infrastructure/LevelManagerController.h"
#include "game/progression/GameBalanceConfig.h"
#include "game/ui/GameWindow.h"
#include "game/ui/LevelEndWindow.h"
#include "game/ui/MyButton.h"
#include "game/ui/TutorialProgress.h"
#include "game/ui/UnlockWindow.h"
#include "game/ui/UpgradeWindow.h"

namespace UI {

void SceneUI::Init(Infrastructure::LevelManagerController& levelManagerController) {
    auto wire = [this](MyButton* button, void (SceneUI::*handler)()) {
        if (button) button->OnClick.Subscribe(this, handler);
    };
    if (GameWindow* game = _gameWindow.Get()) {
        wire(game->RestartButton(), &SceneUI::ProcessRestartInGameClicked);
        wire(game->PlayButton(), &SceneUI::ProcessTapToPlayClicked);
    }
    if (LosingWindow* losing = _losingWindow.Get())
        wire(losing->RestartButton(), &SceneUI::ProcessRestartOnLoseClicked);
    if (VictoryWindow* victory = _victoryWindow.Get())
        wire(victory->ContinueButton(), &SceneUI::ProcessContinueClicked);
    // The friendly window's button leads to the enemy check and not straight to ContinueClicked,
    // so that one win can show both unlocks in turn. The enemy window's button ends the walk.
    if (FriendlyUnlockWindow* friendly = _friendlyUnlockWindow.Get())
        wire(friendly->NextButton(), &SceneUI::CheckEnemiesUnlocker);
    if (EnemyUnlockWindow* enemy = _enemyUnlockWindow.Get())
        wire(enemy->NextButton(), &SceneUI::ContinueClicked);

    _levelManagerController = &levelManagerController;
    if (Infrastructure::LevelManagerBase* manager = levelManagerController.Current()) {
        manager->OnLevelLoaded.Subscribe(this, &SceneUI::ProcessLevelLoaded);
        manager->OnLevelCompleted.Subscribe(this, &SceneUI::ProcessLevelCompleted);
        manager->OnLevelNotPassed.Subscribe(this, &SceneUI::ProcessLevelLose);
        // Remembered so that OnDestroy unsubscribes from this same manager, whatever the
        // controller's Current() returns by then.
        subscribed_ = manager;
    } else {
        engine::Log::Error("Scene UI '{}' found no level manager to follow", GetNode().Name());
    }
    HideAll();
}

void SceneUI::OnDestroy() {
    if (Infrastructure::LevelManagerBase* manager = subscribed_.Get()) {
        manager->OnLevelLoaded.Unsubscribe(this, &SceneUI::ProcessLevelLoaded);
        manager->OnLevelCompleted.Unsubscribe(this, &SceneUI::ProcessLevelCompleted);
        manager->OnLevelNotPassed.Unsubscribe(this, &SceneUI::ProcessLevelLose);
    }
    subscribed_.Reset();
}

void SceneUI::ProcessLevelLoaded() {
    // Both flags must be cleared before the play button is used below: the automatic click ends in
    // ProcessTapToPlayClicked, which returns at once while started_ is still true.
    started_ = false;
    exiting_ = false;
    if (LosingWindow* losing = _losingWindow.Get()) losing->Enable(false);
    if (VictoryWindow* victory = _victoryWindow.Get()) victory->Enable(false);
    GameWindow* game = _gameWindow.Get();
    if (!game) return;
    game->Enable(true);
    MyButton* play = game->PlayButton();
    if (!play) return;
    // Starting the previous level switched this node off, so it has to be switched on again for
    // each level.
    play->GetNode().SetActive(true);
    // The tutorial's first level starts by itself.
    if (!TutorialProgress::FirstStage() && play->Interactable()) play->ClickImitate();
}

void SceneUI::ProcessTapToPlayClicked() {
    if (started_) return;
    // Set before the event is raised, so a handler that leads back here finds the level already
    // started.
    started_ = true;
    if (GameWindow* game = _gameWindow.Get()) {
        if (MyButton* play = game->PlayButton()) play->GetNode().SetActive(false);
        game->HideLevelText();
        if (UpgradeWindow* upgrade = game->UpgradeWindow()) upgrade->Hide();
    }
    OnTapToPlayClicked.Raise();
}

// Tests and claims the exit in one step. On a double tap the first call returns true and the
// second false, until ProcessLevelLoaded clears the flag.
bool SceneUI::TakeLevelExit() {
    if (exiting_) return false;
    exiting_ = true;
    return true;
}

// started_ must be tested before TakeLevelExit, which sets exiting_ as a side effect. In the other
// order, a tap before play would use up the level's only exit, and later restarts or continues
// would be refused.
void SceneUI::ProcessRestartInGameClicked() {
    // Only a running level restarts from the game window (the main controller checks the same).
    if (!started_ || !TakeLevelExit()) return;
    OnRestartInGameClicked.Raise();
}

void SceneUI::ProcessRestartOnLoseClicked() {
    if (!TakeLevelExit()) return;
    OnRestartOnLoseClicked.Raise();
}

void SceneUI::ProcessLevelCompleted() {
    if (GameWindow* game = _gameWindow.Get()) game->Enable(false);
    if (VictoryWindow* victory = _victoryWindow.Get()) ShowLevelEnd(*victory);
}

void SceneUI::ProcessLevelLose() {
    if (GameWindow* game = _gameWindow.Get()) game->Enable(false);
    if (LosingWindow* losing = _losingWindow.Get()) ShowLevelEnd(*losing);
}

// The statistics are reached through controller, manager and level, and any missing link leaves
// the pointer null. The window is then told so with nullptr and is still shown.
void SceneUI::ShowLevelEnd(LevelEndWindow& window) {
    const Gameplay::LevelStatistics* statistics = nullptr;
    if (Infrastructure::LevelManagerController* controller = _levelManagerController.Get())
        if (Infrastructure::LevelManagerBase* manager = controller->Current())
            if (const Gameplay::Level* level = manager->CurrentLevel())
                statistics = Gameplay::LevelStatistics::Of(*level);
    if (statistics) {
        // The snapshot lives only until the end of this block, so SetStatistics must take what it
        // needs before it returns and must not keep the pointer.
        const Gameplay::LevelStatisticsSnapshot snapshot = statistics->Snapshot();
        window.SetStatistics(&snapshot);
    } else {
        window.SetStatistics(nullptr);
    }
    window.Enable(true);
}

// Only reads exiting_ and does not claim it, because unlock windows may still follow and their
// buttons need the exit free; ContinueClicked claims it at the end. HasUnlock fills in the
// pointer, which is used only when the call returns true. Without a balance config, a friendly
// window or an unlock, the walk moves straight on to the enemy check.
void SceneUI::ProcessContinueClicked() {
    if (exiting_) return;
    const UnlockElement* unlock = nullptr;
    FriendlyUnlockWindow* friendly = _friendlyUnlockWindow.Get();
    if (_gameBalance && friendly && _gameBalance->UnitsUnlocker().HasUnlock(unlock)) {
        if (VictoryWindow* victory = _victoryWindow.Get()) victory->Enable(false);
        friendly->Show(*unlock);
        return;
    }
    CheckEnemiesUnlocker();
}

// Runs from the friendly window's button, or directly from ProcessContinueClicked when there was
// no friendly unlock to show. With no enemy unlock either, it finishes the walk itself.
void SceneUI::CheckEnemiesUnlocker() {
    if (exiting_) return;
    const UnlockElement* unlock = nullptr;
    EnemyUnlockWindow* enemy = _enemyUnlockWindow.Get();
    if (_gameBalance && enemy && _gameBalance->EnemiesUnlocker().HasUnlock(unlock)) {
        if (FriendlyUnlockWindow* friendly = _friendlyUnlockWindow.Get()) friendly->Enable(false);
        enemy->Show(unlock->AgentType());
        return;
    }
    if (enemy) enemy->Enable(false);
    ContinueClicked();
}

// The walk can end with different windows open, so all three that may be showing are closed.
// Claiming the exit first keeps a second tap from repeating the haptic as well as the event.
void SceneUI::ContinueClicked() {
    if (!TakeLevelExit()) return;
    if (VictoryWindow* victory = _victoryWindow.Get()) victory->Enable(false);
    if (FriendlyUnlockWindow* friendly = _friendlyUnlockWindow.Get()) friendly->Enable(false);
    if (EnemyUnlockWindow* enemy = _enemyUnlockWindow.Get()) enemy->Enable(false);
    MyVibration::Haptic(MyHapticTypes::LightImpact);
    OnContinueClicked.Raise();
}

void SceneUI::HideAll() {
    if (GameWindow* w = _gameWindow.Get()) w->Enable(false);
    if (VictoryWindow* w = _victoryWindow.Get()) w->Enable(false);
    if (LosingWindow* w = _losingWindow.Get()) w->Enable(false);
    if (FriendlyUnlockWindow* w = _friendlyUnlockWindow.Get()) w->Enable(false);
    if (EnemyUnlockWindow* w = _enemyUnlockWindow.Get()) w->Enable(false);
}

void SceneUI::SetActiveAllWindow(bool value) {
    // The casts give the five window types one common pointer type for the list; a null pointer
    // stays null through the cast, so the check below still works. This switches the nodes
    // themselves instead of calling Enable, and true activates all five at once, whichever was
    // open before.
    for (engine::Component* window : {static_cast<engine::Component*>(_gameWindow.Get()),
                                      static_cast<engine::Component*>(_victoryWindow.Get()),
                                      static_cast<engine::Component*>(_losingWindow.Get()),
                                      static_cast<engine::Component*>(_friendlyUnlockWindow.Get()),
                                      static_cast<engine::Component*>(_enemyUnlockWindow.Get())})
        if (window) window->GetNode().SetActive(value);
}

}  // namespace UI

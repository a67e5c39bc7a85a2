#pragma once
// Switches the game scene's five windows in step with the level manager and turns their buttons
// into the four events the main controller handles. After a win, continuing walks through the
// unlock windows of the level the player has just reached: the friendly one, then the enemy one.
//
// Each of the four events is raised at most once per level: a double tap, or a tap on a window
// that is already going away, asks for nothing more until the next level has loaded.
#include "engine/runtime/Component.h"
#include "game/infrastructure/services/ISceneUI.h"

class GameBalanceConfig;
namespace Infrastructure {
class LevelManagerBase;
}

namespace UI {

class GameWindow;
class VictoryWindow;
class LosingWindow;
class LevelEndWindow;
class FriendlyUnlockWindow;
class EnemyUnlockWindow;

class SceneUI : public engine::Component, public ISceneUI {
public:
    void Construct(const GameBalanceConfig& gameBalance) { _gameBalance = &gameBalance; }
    void Init(Infrastructure::LevelManagerController& levelManagerController) override;

    void HideAll();
    void SetActiveAllWindow(bool value);

    void OnDestroy() override;

    // Editor-set.
    engine::Ref<GameWindow> _gameWindow;
    engine::Ref<VictoryWindow> _victoryWindow;
    engine::Ref<FriendlyUnlockWindow> _friendlyUnlockWindow;
    engine::Ref<EnemyUnlockWindow> _enemyUnlockWindow;
    engine::Ref<LosingWindow> _losingWindow;

private:
    void ProcessLevelLoaded();
    void ProcessTapToPlayClicked();
    void ProcessRestartInGameClicked();
    void ProcessRestartOnLoseClicked();
    void ProcessLevelCompleted();
    void ProcessLevelLose();
    // Hands the ended level's statistics to the window, then shows it.
    void ShowLevelEnd(LevelEndWindow& window);
    void ProcessContinueClicked();
    void CheckEnemiesUnlocker();
    void ContinueClicked();
    // False when this level's way out was already asked for.
    bool TakeLevelExit();

    const GameBalanceConfig* _gameBalance = nullptr;
    engine::Ref<Infrastructure::LevelManagerController> _levelManagerController;
    engine::Ref<Infrastructure::LevelManagerBase> subscribed_;
    bool started_ = false;  // tap to play was raised for this level
    bool exiting_ = false;  // continue or a restart was raised for this level
};

}  // namespace UI

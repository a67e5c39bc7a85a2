/*
 * Connects the level manager, the scene UI and the side effects of a level's result. Start
 * subscribes to both sides and requests the first level; from then on everything is driven by
 * events. Button handlers either start the current level or go through ShowInterstitial, whose
 * closing callback loads the level at the saved index. The manager's events drive fireworks,
 * haptics and analytics.
 */
#include "game/infrastructure/MainController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Time.h"
#include "game/common/MyVibration.h"
#include "game/gameplay/level/Level.h"
#include "game/infrastructure/LevelManagerBase.h"
#include "game/infrastructure/LevelManagerController.h"
#include "game/infrastructure/services/LevelFlowServices.h"
#include "game/progression/ResourceHandler.h"
#include "game/progression/Statistics.h"

namespace Infrastructure {

void MainController::Awake() {
    engine::Time::SetTargetFrameRate(kTargetFrameRate);
}

// Null when the controller is unset or gone, or has no manager; the callers below check for it.
LevelManagerBase* MainController::Current() const {
    LevelManagerController* controller = _levelManagerController.Get();
    return controller ? controller->Current() : nullptr;
}

void MainController::Start() {
    LevelManagerController* controller = _levelManagerController.Get();
    if (!controller) {
        engine::Log::Error("Main controller '{}' has no level manager controller", GetNode().Name());
        return;
    }
    // Initialize does not set the controller's current manager. That happens in its
    // CheckComponents, run from Awake, so Awake must have run before this Start.
    controller->Initialize();
    LevelManagerBase* manager = controller->Current();
    if (!manager) {
        engine::Log::Error("Main controller '{}' found no level manager", GetNode().Name());
        return;
    }
    manager->OnLevelLoaded.Subscribe(this, &MainController::LevelManager_OnLevelLoaded);
    manager->OnLevelCompleted.Subscribe(this, &MainController::LevelManager_OnLevelCompleted);
    manager->OnLevelNotPassed.Subscribe(this, &MainController::LevelManager_OnLevelNotPassed);
    // Remembered separately so that Unsubscribe reaches the very manager subscribed to here, even
    // if the controller's choice changes later.
    subscribedManager_ = manager;

    if (UI::ISceneUI* ui = _sceneUI.Get()) {
        ui->Init(*controller);
        ui->OnTapToPlayClicked.Subscribe(this, &MainController::StartLevel);
        ui->OnRestartInGameClicked.Subscribe(this, &MainController::RestartGameInGame);
        ui->OnContinueClicked.Subscribe(this, &MainController::NextLevel);
        ui->OnRestartOnLoseClicked.Subscribe(this, &MainController::RestartGameFailedScreen);
    } else {
        engine::Log::Warning(
            "Main controller '{}' has no scene UI: levels load but nothing offers to play them",
            GetNode().Name());
    }
    // Comes last, so that the handlers are in place before the first loaded event can be raised.
    manager->LoadLevel();
}

void MainController::OnDestroy() {
    Unsubscribe();
}

// Mirrors the subscriptions in Start; a handler added there needs its counterpart here. Either
// side may already be destroyed, in which case its reference is null and it is skipped.
void MainController::Unsubscribe() {
    if (LevelManagerBase* manager = subscribedManager_.Get()) {
        manager->OnLevelLoaded.Unsubscribe(this, &MainController::LevelManager_OnLevelLoaded);
        manager->OnLevelCompleted.Unsubscribe(this, &MainController::LevelManager_OnLevelCompleted);
        manager->OnLevelNotPassed.Unsubscribe(this, &MainController::LevelManager_OnLevelNotPassed);
    }
    subscribedManager_.Reset();
    if (UI::ISceneUI* ui = _sceneUI.Get()) {
        ui->OnTapToPlayClicked.Unsubscribe(this, &MainController::StartLevel);
        ui->OnRestartInGameClicked.Unsubscribe(this, &MainController::RestartGameInGame);
        ui->OnContinueClicked.Unsubscribe(this, &MainController::NextLevel);
        ui->OnRestartOnLoseClicked.Unsubscribe(this, &MainController::RestartGameFailedScreen);
    }
}

engine::Node* MainController::FireworksNode() const {
    if (!_fireworksParticleSystem) return nullptr;
    // IParticleEffect is not a scene object and gives no access to a node. The Ref's owner id
    // leads back to the component that implements it, and from there to its node.
    auto* owner = dynamic_cast<engine::Component*>(engine::Object::Find(_fireworksParticleSystem.OwnerId()));
    return owner ? &owner->GetNode() : nullptr;
}

void MainController::LevelManager_OnLevelLoaded() {
    if (IParticleEffect* fireworks = _fireworksParticleSystem.Get()) {
        // Stopped while the node is still active, then hidden until the next win.
        fireworks->Stop();
        if (engine::Node* node = FireworksNode()) node->SetActive(false);
    }
    // The name sent to analytics is the saved index as text, so index 4 is reported as "4". The
    // log line below shows the player level as well, which keeps rising when the index wraps.
    const std::string levelRealName = std::to_string(Statistics::CurrentLevelIndex());
    LevelFlowServices::Report(
        [&](IAnalyticsManager& analytics) { analytics.LevelStart(levelRealName, "default", "easy"); });
    LevelManagerBase* manager = Current();
    Gameplay::Level* level = manager ? manager->CurrentLevel() : nullptr;
    engine::Log::Message("Level {} loaded: '{}' (index {})", Statistics::PlayerLevel(),
                         level ? level->GetNode().Name() : std::string("?"),
                         manager ? manager->CurrentLevelIndex() : -1);
}

void MainController::StartLevel() {
    LevelManagerBase* manager = Current();
    if (Gameplay::Level* level = manager ? manager->CurrentLevel() : nullptr) level->StartGameProcess();
}

// By the time this runs the base manager has already advanced and saved the index, so Statistics
// describes the next level, not the one just won.
void MainController::LevelManager_OnLevelCompleted() {
    if (_fireworksParticleSystem) {
        // The node was switched off when the level loaded, so it must be activated before Play.
        if (engine::Node* node = FireworksNode()) node->SetActive(true);
        // Activating the node may have woken or rebuilt it: read the effect again.
        if (IParticleEffect* fireworks = _fireworksParticleSystem.Get(); fireworks && !fireworks->IsPlaying())
            fireworks->Play();
    }
    LevelFlowServices::IncreaseNumberOfSessions();
    MyVibration::Haptic(MyHapticTypes::Selection);
    LevelFlowServices::Report([](IAnalyticsManager& analytics) { analytics.LevelWin(0); });
}

void MainController::LevelManager_OnLevelNotPassed() {
    MyVibration::Haptic(MyHapticTypes::Selection);
    LevelFlowServices::Report([](IAnalyticsManager& analytics) { analytics.LevelFailed(0, 0); });
}

// Nothing is advanced here: the win already did that, so loading the saved index gives the next
// level.
void MainController::NextLevel() {
    ResourceHandler::SaveData();
    ShowInterstitial("Next Level");
}

void MainController::RestartGameInGame() {
    LevelManagerBase* manager = Current();
    Gameplay::Level* level = manager ? manager->CurrentLevel() : nullptr;
    // Before the level has started there is nothing to restart, and the click is ignored without a
    // save, a report or an advertisement.
    if (level && level->LevelStarted()) RestartGame(true);
}

void MainController::RestartGameFailedScreen() {
    RestartGame(false);
}

// gameScreen tells analytics where the restart came from: true during play, false on the lose
// screen. A loss leaves the saved index alone, so the same level is loaded again.
void MainController::RestartGame(bool gameScreen) {
    ResourceHandler::SaveData();
    LevelFlowServices::Report(
        [gameScreen](IAnalyticsManager& analytics) { analytics.LevelRestart(gameScreen); });
    ShowInterstitial("Restart");
}

void MainController::ShowInterstitial(const std::string& placement) {
    // The advertisement may close after this scene is gone.
    engine::Ref<MainController> self(this);
    LevelFlowServices::InterstitialShow(
        [self] {
            // The callback holds a Ref instead of this, and does nothing once the controller has
            // been destroyed.
            if (MainController* controller = self.Get()) controller->InterstitialClosed();
        },
        placement);
}

// Shared end of continue and restart; the saved index alone decides which level comes next.
void MainController::InterstitialClosed() {
    if (LevelManagerBase* manager = Current()) manager->LoadLevel();
}

}  // namespace Infrastructure

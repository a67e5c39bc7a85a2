#pragma once
// The game scene's flow: loads the saved level, starts it on tap to play, reacts to its end
// (effects, haptics, reports), and after continue or restart shows an interstitial and loads the
// next level when it closes.
#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "game/infrastructure/services/IParticleEffect.h"
#include "game/infrastructure/services/ISceneUI.h"

namespace Infrastructure {

class LevelManagerBase;
class LevelManagerController;

class MainController : public engine::Component {
public:
    static constexpr int kTargetFrameRate = 60;

    engine::Ref<UI::ISceneUI> _sceneUI;                           // editor-set
    engine::Ref<LevelManagerController> _levelManagerController;  // editor-set
    engine::Ref<IParticleEffect> _fireworksParticleSystem;        // editor-set, optional

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The scene UI's four buttons.
    void StartLevel();
    void RestartGameInGame();
    void RestartGameFailedScreen();
    void NextLevel();

private:
    LevelManagerBase* Current() const;
    void LevelManager_OnLevelLoaded();
    void LevelManager_OnLevelCompleted();
    void LevelManager_OnLevelNotPassed();
    void RestartGame(bool gameScreen);
    void ShowInterstitial(const std::string& placement);
    void InterstitialClosed();
    engine::Node* FireworksNode() const;
    void Unsubscribe();

    engine::Ref<LevelManagerBase> subscribedManager_;
};

}  // namespace Infrastructure

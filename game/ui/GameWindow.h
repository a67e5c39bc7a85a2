#pragma once
// The in-level window: the level number ("LEVEL {0}", shown on each opening and faded out after
// a while), the play, restart and settings buttons, and the upgrade panel, shown on opening when
// an upgrade is affordable and the tutorial's second stage is done.
#include "engine/tween/Tween.h"
#include "game/ui/CanvasBasedWindow.h"

class GameBalanceConfig;
namespace engine {
class Text;
}

namespace UI {

class MyButton;
class UpgradeWindow;

class GameWindow : public CanvasBasedWindow {
public:
    void Construct(const GameBalanceConfig& gameBalance) { _gameBalance = &gameBalance; }

    MyButton* RestartButton() const { return _restartButton.Get(); }
    MyButton* SettingsButton() const { return _settingsButton.Get(); }
    MyButton* PlayButton() const { return _playButton.Get(); }
    UI::UpgradeWindow* UpgradeWindow() const { return _upgradeWindow.Get(); }
    engine::Text* LevelText() const { return _currentLevelText.Get(); }

    // The level text is set and shown on opening only: a hide must not flash the next number.
    void Enable(bool value, float delay = -1, float duration = -1) override;
    void UpdateLevelText();
    void ShowLevelText();
    void HideLevelText();
    void HideLevelTextAfterDelay();

    void OnDestroy() override;

    // Editor-set.
    engine::Ref<engine::Text> _currentLevelText;
    float _hideLevelTextInterval = 1.5f;  // seconds
    engine::Ref<UI::UpgradeWindow> _upgradeWindow;
    engine::Ref<MyButton> _restartButton;
    engine::Ref<MyButton> _settingsButton;
    engine::Ref<MyButton> _playButton;

private:
    const GameBalanceConfig* _gameBalance = nullptr;
    engine::Sequence _hideLevelTextRoutine;
};

}  // namespace UI

/*
 * Runs the in-level window's opening and the show-and-fade cycle of its level text. Opening
 * refreshes the upgrade offer, then writes the level number and turns the text white again. The
 * fade is started separately, through HideLevelTextAfterDelay, and its handle lets a later opening
 * or the window's destruction cancel it.
 */
#include "game/ui/GameWindow.h"

#include <fmt/format.h>

#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "game/progression/GameBalanceConfig.h"
#include "game/progression/Statistics.h"
#include "game/ui/MyButton.h"
#include "game/ui/TutorialProgress.h"
#include "game/ui/UpgradeWindow.h"

namespace UI {

void GameWindow::Enable(bool value, float delay, float duration) {
    CanvasBasedWindow::Enable(value, delay, duration);
    for (MyButton* button : {SettingsButton(), RestartButton()})
        if (button) button->Toggle(value, false);
    if (!value) return;
    // Decided afresh on each opening, so a panel shown earlier is turned off again once one of the
    // three conditions fails.
    if (UI::UpgradeWindow* upgrade = UpgradeWindow()) {
        const bool offer =
            _gameBalance && _gameBalance->UpgradeData().HasUpgrade() && TutorialProgress::SecondStage();
        upgrade->Enable(offer);
    }
    if (Enabled()) {
        UpdateLevelText();
        ShowLevelText();
    }
}

void GameWindow::UpdateLevelText() {
    if (engine::Text* text = LevelText()) text->SetText(fmt::format("LEVEL {}", Statistics::PlayerLevel()));
}

void GameWindow::ShowLevelText() {
    engine::Text* text = LevelText();
    // A pending fade would go on lowering the alpha after the colour is reset, so it goes first.
    if (_hideLevelTextRoutine) {
        _hideLevelTextRoutine.Kill();
        if (text) engine::Tweens().KillTweensOf(*text);
    }
    if (text) text->SetColor(engine::Color::White());
}

void GameWindow::HideLevelText() {
    if (engine::Text* text = LevelText()) text->SetColor(engine::Color(0, 0, 0, 0));
}

void GameWindow::HideLevelTextAfterDelay() {
    engine::Text* text = LevelText();
    if (!text) return;
    _hideLevelTextRoutine.Kill();
    // With the default interval the text stays for 1.5 s and fades over 0.25 s, so it is gone
    // after 1.75 s.
    _hideLevelTextRoutine = engine::Tweens()
                                .CreateSequence()
                                .AppendInterval(_hideLevelTextInterval)
                                .Append(engine::Tweens().Fade(*text, &engine::Text::GetColor,
                                                              &engine::Text::SetColor, 0.0f, 0.25f))
                                .SetTarget(*this);
}

void GameWindow::OnDestroy() {
    _hideLevelTextRoutine.Kill();
    CanvasBasedWindow::OnDestroy();
}

}  // namespace UI

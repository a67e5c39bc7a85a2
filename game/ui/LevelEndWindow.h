#pragma once
// What the victory and the losing windows share: one button, and the money the level pays,
// credited (and saved) each time the window opens and shown as "+{0}" on every earnings text.
// Below player level 2 nothing is paid and the no-earnings objects show instead.
#include <vector>

#include "game/progression/LevelEndEarnings.h"
#include "game/ui/CanvasBasedWindow.h"

class GameBalanceConfig;
namespace engine {
class Node;
class Text;
}  // namespace engine

namespace UI {

class MyButton;

class LevelEndWindow : public CanvasBasedWindow {
public:
    explicit LevelEndWindow(LevelOutcome outcome) : outcome_(outcome) {}

    void Construct(const GameBalanceConfig& gameBalance) { _gameBalance = &gameBalance; }
    void Enable(bool value, float delay = -1, float duration = -1) override;

    // Editor-set.
    engine::Ref<MyButton> _button;
    std::vector<engine::Ref<engine::Text>> _earningsValues;
    std::vector<engine::Ref<engine::Node>> _hasEarningsObjects;
    std::vector<engine::Ref<engine::Node>> _hasNoEarningsObjects;

protected:
    MyButton* WindowButton() const { return _button.Get(); }

private:
    const GameBalanceConfig* _gameBalance = nullptr;  // the game scope's, which outlives the window
    LevelOutcome outcome_;
};

class VictoryWindow : public LevelEndWindow {
public:
    VictoryWindow() : LevelEndWindow(LevelOutcome::Victory) {}
    MyButton* ContinueButton() const { return WindowButton(); }
};

class LosingWindow : public LevelEndWindow {
public:
    LosingWindow() : LevelEndWindow(LevelOutcome::Defeat) {}
    MyButton* RestartButton() const { return WindowButton(); }
    // A light haptic on restart, besides what the scene UI wires to the button.
    void Start() override;

private:
    void RestartHaptic();
};

}  // namespace UI

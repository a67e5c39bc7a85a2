#pragma once
// What the victory and the losing windows share: one button, and the money the level pays,
// credited (and saved) each time the window opens and shown as "+{0}" on every earnings text.
// Below player level 2 nothing is paid and the no-earnings objects show instead. Under the result
// the window shows what the level's statistics counted (time as m:ss, enemies killed, units and
// obstacles placed, energy spent, Shelter health left); without statistics that block is hidden.
#include <optional>
#include <string>
#include <vector>

#include "game/gameplay/level/LevelStatistics.h"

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
    // The figures the next showing displays (the scene UI sets them just before it), or none.
    void SetStatistics(const Gameplay::LevelStatisticsSnapshot* statistics);

    // Editor-set.
    engine::Ref<MyButton> _button;
    std::vector<engine::Ref<engine::Text>> _earningsValues;
    std::vector<engine::Ref<engine::Node>> _hasEarningsObjects;
    std::vector<engine::Ref<engine::Node>> _hasNoEarningsObjects;
    std::vector<engine::Ref<engine::Node>> _statisticsObjects;  // shown only with statistics
    engine::Ref<engine::Text> _timeValue;
    engine::Ref<engine::Text> _enemiesKilledValue;
    engine::Ref<engine::Text> _unitsPlacedValue;
    engine::Ref<engine::Text> _obstaclesPlacedValue;
    engine::Ref<engine::Text> _energySpentValue;
    engine::Ref<engine::Text> _shelterHealthValue;

    // Whole game seconds, rounded, as m:ss ("1:05"; minutes go past 59).
    static std::string FormatGameTime(double seconds);

protected:
    MyButton* WindowButton() const { return _button.Get(); }

private:
    void ShowStatistics();

    const GameBalanceConfig* _gameBalance = nullptr;  // the game scope's, which outlives the window
    LevelOutcome outcome_;
    // A copy: the level (and its statistics) may go while the window still shows.
    std::optional<Gameplay::LevelStatisticsSnapshot> statistics_;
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

/*
 * Fills the end-of-level windows when they open: the pay is credited first, then the statistics
 * and the earnings are shown. Closing only passes the call to the base and toggles the button.
 * Statistics have to be set before the opening, because they are read just then.
 */
#include "game/ui/LevelEndWindow.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/runtime/Node.h"
#include "engine/ui/Text.h"
#include "game/common/MyVibration.h"
#include "game/progression/GameBalanceConfig.h"
#include "game/ui/MyButton.h"

namespace UI {

namespace {
void SetActive(const std::vector<engine::Ref<engine::Node>>& nodes, bool active) {
    for (const auto& ref : nodes)
        if (engine::Node* node = ref.Get()) node->SetActive(active);
}
}  // namespace

void LevelEndWindow::Enable(bool value, float delay, float duration) {
    CanvasBasedWindow::Enable(value, delay, duration);
    MyButton* button = _button.Get();
    if (button) button->Toggle(value, false);
    if (!value) return;
    // Without a balance config nothing is credited, and the window takes the same path as a level
    // that pays nothing.
    const std::optional<int> amount =
        _gameBalance ? LevelEndEarnings::Credit(outcome_, _gameBalance->UpgradeData()) : std::nullopt;
    ShowStatistics();
    // The test is whether an amount exists, not its size, so the two groups of objects are never
    // both shown.
    SetActive(_hasEarningsObjects, amount.has_value());
    SetActive(_hasNoEarningsObjects, !amount.has_value());
    if (!amount) return;
    const std::string text = fmt::format("+{}", *amount);
    for (const auto& ref : _earningsValues)
        if (engine::Text* label = ref.Get()) label->SetText(text);
}

void LevelEndWindow::SetStatistics(const Gameplay::LevelStatisticsSnapshot* statistics) {
    // Null clears the stored copy, so an earlier level's figures can't show up again.
    if (statistics)
        statistics_ = *statistics;
    else
        statistics_.reset();
}

std::string LevelEndWindow::FormatGameTime(double seconds) {
    // Rounding comes before the split into minutes and seconds: 59.7 becomes 60 and reads "1:00",
    // not "0:60". Zero, negative and NaN input all give "0:00".
    const long long whole = seconds > 0 ? std::llround(seconds) : 0;
    return fmt::format("{}:{:02}", whole / 60, whole % 60);
}

void LevelEndWindow::ShowStatistics() {
    SetActive(_statisticsObjects, statistics_.has_value());
    // Without statistics the texts keep their old contents, as their objects have just been
    // switched off.
    if (!statistics_) return;
    const Gameplay::LevelStatisticsSnapshot& s = *statistics_;
    auto show = [](const engine::Ref<engine::Text>& ref, const std::string& text) {
        if (engine::Text* label = ref.Get()) label->SetText(text);
    };
    show(_timeValue, FormatGameTime(s.gameSeconds));
    show(_enemiesKilledValue, fmt::format("{}", s.enemiesKilled));
    show(_unitsPlacedValue, fmt::format("{}", s.unitsPlaced));
    show(_obstaclesPlacedValue, fmt::format("{}", s.obstaclesPlaced));
    show(_energySpentValue, fmt::format("{}", s.energySpent));
    show(_shelterHealthValue, fmt::format("{} / {}", s.shelterHealth, s.shelterMaxHealth));
}

void LosingWindow::Start() {
    if (MyButton* button = RestartButton()) button->OnClick.Subscribe(this, &LosingWindow::RestartHaptic);
}

void LosingWindow::RestartHaptic() {
    MyVibration::Haptic(MyHapticTypes::LightImpact);
}

}  // namespace UI

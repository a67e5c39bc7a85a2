#include "game/ui/LevelEndWindow.h"

#include <fmt/format.h>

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
    const std::optional<int> amount =
        _gameBalance ? LevelEndEarnings::Credit(outcome_, _gameBalance->UpgradeData()) : std::nullopt;
    SetActive(_hasEarningsObjects, amount.has_value());
    SetActive(_hasNoEarningsObjects, !amount.has_value());
    if (!amount) return;
    const std::string text = fmt::format("+{}", *amount);
    for (const auto& ref : _earningsValues)
        if (engine::Text* label = ref.Get()) label->SetText(text);
}

void LosingWindow::Start() {
    if (MyButton* button = RestartButton()) button->OnClick.Subscribe(this, &LosingWindow::RestartHaptic);
}

void LosingWindow::RestartHaptic() {
    MyVibration::Haptic(MyHapticTypes::LightImpact);
}

}  // namespace UI

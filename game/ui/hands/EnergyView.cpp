#include "game/ui/hands/EnergyView.h"

#include <fmt/format.h>

#include "engine/runtime/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace UI::Hands {

void EnergyView::SetMaxAmount(int max) {
    _maxAmount = max;
    _fill = 1;
    ShowFill();
}

void EnergyView::ShowFill() {
    if (engine::Image* fill = _fillImage.Get()) fill->SetFillAmount(_fill);
}

void EnergyView::SetAmount(int amount) {
    // Formatted in place: short enough to stay in the string's own buffer, so nothing is allocated.
    char buffer[32];
    const auto end = fmt::format_to_n(buffer, sizeof buffer, "{0}/{1}", amount, _maxAmount).out;
    amountText_.assign(buffer, end);
    if (engine::Text* text = _amount.Get()) text->SetText(amountText_);
    // A zero maximum would divide by zero: show it empty rather than as NaN.
    _fill = _maxAmount > 0 ? static_cast<float>(amount) / static_cast<float>(_maxAmount) : 0.0f;
    ShowFill();
}

void EnergyView::PunchEnergyIcon() {
    _punchSequence.Kill();
    engine::Node* icon = _energyIconTransform.Get();
    if (!icon) return;
    auto& tweens = engine::Tweens();
    _punchSequence = tweens.CreateSequence()
                         .Append(tweens.Scale(*icon, 1.1f, 0.15f).SetEase(engine::Ease::OutBack))
                         .Append(tweens.Scale(*icon, 1.0f, 0.25f));
}

}  // namespace UI::Hands

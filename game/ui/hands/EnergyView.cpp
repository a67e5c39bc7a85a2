#include "game/ui/hands/EnergyView.h"

#include <fmt/format.h>

#include "engine/runtime/Node.h"
#include "engine/tween/TweenManager.h"

namespace UI::Hands {

void EnergyView::SetMaxAmount(int max) {
    _maxAmount = max;
    _fill = 1;
}

void EnergyView::SetAmount(int amount) {
    _amount = fmt::format("{0}/{1}", amount, _maxAmount);
    // A zero maximum would divide by zero: show it empty rather than as NaN.
    _fill = _maxAmount > 0 ? static_cast<float>(amount) / static_cast<float>(_maxAmount) : 0.0f;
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

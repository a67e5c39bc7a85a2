#pragma once
// The energy gauge: "amount/max" and a fill, with a punch of the energy icon on every change.
#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Node;
class Image;
class Text;
}  // namespace engine

namespace UI::Hands {

class EnergyView : public engine::Component {
public:
    // Editor-set: the "amount/max" text, the gauge drawn as a partial fill, the icon that punches.
    engine::Ref<engine::Text> _amount;
    engine::Ref<engine::Image> _fillImage;
    engine::Ref<engine::Node> _energyIconTransform;

    // Stores the maximum and fills the gauge.
    void SetMaxAmount(int max);
    // "{amount}/{max}" and a fill of amount / max; a maximum of 0 or less shows an empty gauge.
    void SetAmount(int amount);
    // Grows the icon to 1.1 and back to 1 (a running punch is stopped first).
    void PunchEnergyIcon();

    const std::string& AmountText() const { return amountText_; }
    float Fill() const { return _fill; }
    int MaxAmount() const { return _maxAmount; }

    void OnDestroy() override { _punchSequence.Kill(); }

private:
    void ShowFill();

    std::string amountText_;
    float _fill = 1;
    int _maxAmount = 0;
    engine::Sequence _punchSequence;
};

}  // namespace UI::Hands

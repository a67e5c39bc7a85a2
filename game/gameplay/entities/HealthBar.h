#pragma once
// A bar over a fighter or the Shelter showing what is left of its health: hidden at full health and
// once dead, shown from the first hit. The fill shrinks towards the bar's left end; the bar keeps a
// world rotation of its own, so it reads the same whichever way its owner faces.
//
// Content: {"type": "HealthBar", "_health": ".", "_bar": "HealthBar", "_fill": "HealthBar/Fill"}
#include "engine/core/Vector3.h"
#include "engine/runtime/Component.h"

namespace Gameplay::Entities {

class Health;

class HealthBar : public engine::Component {
public:
    // Editor-set.
    engine::Ref<Health> _health;
    engine::Ref<engine::Node> _bar;
    engine::Ref<engine::Node> _fill;

    // The shown fraction, 0..1 (1 also when there is no health to read).
    float Fraction() const;

    void Awake() override;
    void LateUpdate() override;

private:
    engine::Vector3 fullScale_;
    engine::Vector3 fullPosition_;
    float shown_ = -1;
};

}  // namespace Gameplay::Entities

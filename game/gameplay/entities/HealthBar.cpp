/*
 * Fits a bar to its owner's health once per frame, in LateUpdate. Awake has to record the fill's
 * full scale and position first, because each later size is worked out from those rather than from
 * the previous frame's.
 */
#include "game/gameplay/entities/HealthBar.h"

#include <algorithm>

#include "engine/core/Quaternion.h"
#include "engine/runtime/Node.h"
#include "game/gameplay/entities/Health.h"

namespace Gameplay::Entities {

float HealthBar::Fraction() const {
    const Health* health = _health.Get();
    if (!health || health->MaxAmount() <= 0) return 1;
    return std::clamp(static_cast<float>(health->Amount()) / static_cast<float>(health->MaxAmount()), 0.0f,
                      1.0f);
}

void HealthBar::Awake() {
    if (engine::Node* fill = _fill.Get()) {
        fullScale_ = fill->LocalScale();
        fullPosition_ = fill->LocalPosition();
    }
    if (engine::Node* bar = _bar.Get()) bar->SetActive(false);
}

void HealthBar::LateUpdate() {
    engine::Node* bar = _bar.Get();
    if (!bar) return;
    const float fraction = Fraction();
    const bool show = fraction > 0 && fraction < 1;
    if (bar->ActiveSelf() != show) bar->SetActive(show);
    if (!show) return;
    bar->SetRotation(engine::Quaternion::Identity());
    // shown_ starts at -1, which no fraction can equal, so the first visible frame always sizes
    // the fill.
    if (fraction == shown_) return;
    shown_ = fraction;
    if (engine::Node* fill = _fill.Get()) {
        fill->SetLocalScale({fullScale_.x * fraction, fullScale_.y, fullScale_.z});
        // Moving by half the lost width holds the left end still for a centred, unit-wide fill: at
        // full scale 2, x 0 and fraction 0.25, the width is 0.5 and x is -0.75, so the left end
        // stays at -1.
        fill->SetLocalPosition(
            {fullPosition_.x - fullScale_.x * (1 - fraction) * 0.5f, fullPosition_.y, fullPosition_.z});
    }
}

}  // namespace Gameplay::Entities

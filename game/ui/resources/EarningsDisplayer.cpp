/*
 * Runs a single pop-up from a pool. Initialize places the node, shrinks the scaled part to zero,
 * writes the caption, activates the node and starts a grow-and-shrink sequence, whose completion
 * deactivates the node again.
 */
#include "game/ui/resources/EarningsDisplayer.h"

#include <fmt/format.h>

#include "engine/render/Camera.h"
#include "engine/runtime/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace UI {

engine::Node& EarningsDisplayer::Transform() {
    if (!_transform) _transform = &GetNode();
    return *_transform;
}

engine::Node& EarningsDisplayer::ScalingPart() const {
    engine::Node* part = _scalingPart.Get();
    return part ? *part : GetNode();
}

void EarningsDisplayer::Initialize(engine::Camera* camera, engine::Vector3 worldPosition, float scaleFactor,
                                   int amount, float duration) {
    engine::Node& node = Transform();
    const engine::Vector3 screen =
        camera ? camera->WorldToScreenPoint(worldPosition) : engine::Vector3::Zero();
    node.SetPosition(screen);
    // On the overlay the element's pivot goes to the screen point.
    if (auto* rect = node.GetComponent<engine::RectTransform>())
        rect->SetScreenPosition({screen.x, screen.y});
    engine::Node& part = ScalingPart();
    // Zeroed before SetActive so that a reused pop-up doesn't appear at an old scale.
    part.SetLocalScale(engine::Vector3::Zero());
    // Short captions stay in the string's own buffer: no allocation per kill.
    caption_.clear();
    fmt::format_to(std::back_inserter(caption_), "+{}", amount);
    if (engine::Text* label = _amountValue.Get()) label->SetText(caption_);
    node.SetActive(true);
    // If restarted early, the older sequence would fight over the scale, and its OnComplete would
    // hide the new pop-up midway.
    sequence_.Kill();
    auto& tweens = engine::Tweens();
    sequence_ = tweens.CreateSequence()
                    .Append(tweens.Scale(part, scaleFactor, duration / 2))
                    .Append(tweens.Scale(part, 0.0f, duration / 2))
                    .OnComplete([this] { GetNode().SetActive(false); });
}

// The completion callback holds a bare `this`, so the sequence must not outlive the component.
void EarningsDisplayer::OnDestroy() {
    sequence_.Kill();
}

}  // namespace UI

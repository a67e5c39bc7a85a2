#pragma once
// One floating "+n" over the battlefield: placed at the screen point of a world position when it
// starts (it does not follow the camera afterwards), scaled up to its peak over half its life and
// back to nothing over the other half, then deactivated, which returns it to its pool.
#include <string>

#include "engine/core/Vector3.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Camera;
class Node;
class Text;
}  // namespace engine

namespace UI {

class EarningsDisplayer : public engine::Component {
public:
    // Editor-set: the part that is scaled (the displayer's own node when not set) and the label
    // that shows the caption (none: the caption is only kept).
    engine::Ref<engine::Node> _scalingPart;
    engine::Ref<engine::Text> _amountValue;

    // `duration`: whole life in seconds of scaled time. Without a camera it shows at the screen's
    // origin.
    void Initialize(engine::Camera* camera, engine::Vector3 worldPosition, float scaleFactor, int amount,
                    float duration);

    // The caption, "+{0}" with the amount.
    const std::string& AmountText() const { return caption_; }
    engine::Node& ScalingPart() const;

    void OnDestroy() override;

private:
    engine::Node& Transform();

    std::string caption_;
    engine::Node* _transform = nullptr;
    engine::Sequence sequence_;
};

}  // namespace UI

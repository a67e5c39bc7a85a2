/*
 * Drives one pointer from a looping tween and a projected world spot. Init binds the target and
 * camera and starts the tween, which changes nothing but `_t`; each late update then projects the
 * spot, has PlacePointer work out the place and turn, and applies them to the node. Before Init a
 * late update does nothing.
 */
#include "game/gameplay/waves/Pointer.h"

#include "engine/core/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

namespace Gameplay {

void Pointer::Init(engine::Node& target, engine::Camera* camera, PointerOverlay overlay) {
    _target = &target;
    _camera = camera;
    overlay_ = overlay;
    _initialized = true;
    // On a repeated Init the earlier sequence would otherwise go on writing `_t` beside the new
    // one.
    bob_.Kill();
    _t = 0;
    auto get = [this] { return _t; };
    auto set = [this](float t) { _t = t; };
    auto& tweens = engine::Tweens();
    bob_ = tweens.CreateSequence()
               .Append(tweens.To(get, set, 1.0f, 1.0f).SetEase(engine::Ease::InBounce))
               .Append(tweens.To(get, set, 0.0f, 1.0f).SetEase(engine::Ease::OutBounce))
               .AppendInterval(5.0f)
               .SetLoops(-1)
               .SetTarget(*this);
}

engine::Vector3 Pointer::PointPosition() {
    engine::Node* target = _target.Get();
    engine::Camera* camera = _camera.Get();
    if (!target || !camera) {
        GetNode().SetActive(false);
        return engine::Vector3::Zero();
    }
    engine::Vector3 spot =
        camera->WorldToScreenPoint(target->Position() + engine::Vector3::Up() * OffsetHeight);
    // Negative depth means behind the camera. The whole vector is negated, so x and y flip too:
    // (300, 200, -5) becomes (-300, -200, 5), which counts as off the left and bottom edges.
    if (spot.z < 0) spot = spot * -1.0f;
    return spot;
}

void Pointer::LateUpdate() {
    if (!_initialized) return;
    const engine::Vector3 spot = PointPosition();
    // PointPosition may just have switched the node off; its zero vector is no real spot and must
    // not be placed.
    if (!GetNode().ActiveSelf()) return;
    const PointerLimits limits{overlay_.width, overlay_.height, overlay_.topAnchor, _widthLimit, _topLimit};
    placement_ = PlacePointer(spot, limits, _height * _t);
    if (HideSpriteWhenInBounds) pictureAlpha_ = placement_.outside ? 1.0f : 0.0f;
    engine::Node& node = GetNode();
    // On the overlay the element's pivot goes to the spot; the arrow drawn under it takes the turn.
    if (auto* rect = node.GetComponent<engine::RectTransform>())
        rect->SetScreenPosition({placement_.position.x, placement_.position.y});
    node.SetLocalPosition(placement_.position);
    node.SetLocalRotation(engine::Quaternion::Euler(0, 0, placement_.angle));
    if (engine::Node* image = _image.Get(); image && PreserveVerticalRotation)
        image->SetRotation(engine::Quaternion::Identity());
    if (engine::Node* rect = _rectTransform.Get()) rect->SetRotation(engine::Quaternion::Identity());
}

void Pointer::OnDestroy() {
    // The tween's lambdas hold a raw `this`, so the sequence must not outlive the pointer.
    bob_.Kill();
}

}  // namespace Gameplay

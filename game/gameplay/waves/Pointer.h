#pragma once
// An attack pointer on the screen overlay: an arrow over a marked world spot, or pinned to the
// nearest screen edge or corner and turned towards it while the spot is off screen. It bobs along
// its own up direction: up in 1 s (bounce-in), down in 1 s (bounce-out), then still for 5 s.
//
// The pointer's node is placed in overlay pixels (x, y from the bottom-left, z the spot's depth)
// and turned about the screen axis; the picture's opacity and own turn are kept for its view.
#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "engine/tween/Tween.h"
#include "game/gameplay/waves/PointerPlacement.h"

namespace engine {
class Camera;
class Node;
}  // namespace engine

namespace Gameplay {

// The overlay a pointer is drawn on: its pixel size and its rectangle's top anchor.
struct PointerOverlay {
    float width = 0;
    float height = 0;
    float topAnchor = 1;
};

class Pointer : public engine::Component {
public:
    // The marked spot is this many world units above the target.
    static constexpr float OffsetHeight = 3.0f;

    // Editor-set.
    engine::Ref<engine::Node> _image;          // the arrow picture
    engine::Ref<engine::Node> _rectTransform;  // inner rectangle, kept unrotated
    float _height = 200;                       // bob height, screen units
    float _topLimit = 100;                     // margin from the top and bottom edges
    float _widthLimit = 100;                   // margin from the left and right edges
    bool PreserveVerticalRotation = false;
    bool HideSpriteWhenInBounds = false;

    void Init(engine::Node& target, engine::Camera* camera, PointerOverlay overlay);

    // The marked spot in screen space (depth made positive behind the camera); (0, 0, 0), with the
    // pointer's node deactivated, once the target is gone.
    engine::Vector3 PointPosition();

    void LateUpdate() override;
    void OnDestroy() override;

    bool Initialized() const { return _initialized; }
    engine::Node* Target() const { return _target.Get(); }
    float BobPhase() const { return _t; }
    // What the last late update placed: overlay pixels, degrees about the screen axis.
    engine::Vector3 ScreenPosition() const { return placement_.position; }
    float Angle() const { return placement_.angle; }
    // The picture's opacity: 1, or 0 while the spot is in bounds and HideSpriteWhenInBounds is set.
    float PictureAlpha() const { return pictureAlpha_; }
    // The picture's turn on screen: the pointer's, or 0 with PreserveVerticalRotation.
    float PictureAngle() const { return PreserveVerticalRotation ? 0.0f : placement_.angle; }

private:
    engine::Ref<engine::Node> _target;
    engine::Ref<engine::Camera> _camera;
    PointerOverlay overlay_;
    bool _initialized = false;
    float _t = 0;
    engine::Sequence bob_;
    PointerPlacement placement_;
    float pictureAlpha_ = 1;
};

}  // namespace Gameplay

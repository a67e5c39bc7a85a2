/*
 * Holds a camera's lens, viewport and background, and lists the camera with the render system
 * while it is enabled. Values arrive by two routes: the lens setters refuse a bad value with a
 * warning and keep the old one, while the content readers report it through the JSON view's
 * Fail(). Projection() gathers the node's pose, the lens and the pixel rectangle into a fresh
 * snapshot. The header's point conversions and Aspect() go through that snapshot, so they follow
 * the node and the screen size without any cache to refresh.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/ComponentRegistry.h"
#include "engine/runtime/Node.h"

namespace engine {

namespace {
// The upper limit stays short of 180 because the image plane's half height is the tangent of half
// the angle: about 115 at 179 degrees, and unbounded at 180.
bool ValidFov(float degrees) {
    return std::isfinite(degrees) && degrees > 0 && degrees <= 179;
}
// Equal planes are refused too, since the projection's depth scale divides by the distance between
// them.
bool ValidClip(float n, float f) {
    return std::isfinite(n) && std::isfinite(f) && n > 0 && f > n;
}
}  // namespace

// Can be asked when no runtime exists or when it has no render system; both give null, the same as
// having no enabled camera.
Camera* Camera::Main() {
    if (!Runtime::HasCurrent()) return nullptr;
    RenderSystem* system = Runtime::Current().FindService<RenderSystem>();
    return system ? system->MainCamera() : nullptr;
}

bool Camera::SetFieldOfView(float degrees) {
    if (!ValidFov(degrees)) {
        Log::Warning("Camera on \"{}\": field of view {} refused (it must be in (0, 179] degrees)",
                     GetNode().Name(), degrees);
        return false;
    }
    fieldOfView_ = degrees;
    return true;
}

// The planes are judged and stored as a pair. Going from 0.3..1000 to 2000..5000 works in one
// call, whereas moving the near plane alone would pass through the invalid 2000..1000.
bool Camera::SetClipPlanes(float nearClip, float farClip) {
    if (!ValidClip(nearClip, farClip)) {
        Log::Warning("Camera on \"{}\": clip planes {} to {} refused (0 < near < far)", GetNode().Name(),
                     nearClip, farClip);
        return false;
    }
    nearClip_ = nearClip;
    farClip_ = farClip;
    return true;
}

// A viewport of {0.5, 0, 0.5, 1} on a 1080 x 1920 screen gives {540, 0, 540, 1920}, the right
// half.
Rect Camera::PixelRect() const {
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    return {viewport_.x * w, viewport_.y * h, viewport_.width * w, viewport_.height * h};
}

CameraProjection Camera::Projection() const {
    CameraProjection p;
    p.position = GetNode().Position();
    p.rotation = GetNode().Rotation();
    p.fieldOfView = fieldOfView_;
    p.nearClip = nearClip_;
    p.farClip = farClip_;
    p.pixelRect = PixelRect();
    return p;
}

void Camera::OnEnable() {
    Runtime::Current().Service<RenderSystem>().AddCamera(*this);
}

// Unlike OnEnable(), this tolerates a runtime without a render system: there is then no list to
// leave.
void Camera::OnDisable() {
    if (RenderSystem* system = Runtime::Current().FindService<RenderSystem>()) system->RemoveCamera(*this);
}

void Camera::RegisterType() {
    using Reader = std::function<void(Camera&, const JsonView&, BuildContext&)>;
    // The clip planes are read one at a time in any order, so their order is checked once the
    // whole node is read.
    auto checkClipOrder = [](Camera& c, const JsonView& v, BuildContext& ctx) {
        // If checked at once, a near plane of 1500 read before a far plane of 2000 would be
        // compared with the default 1000 and fail. A plane missing from the content is compared at
        // its default. The camera is captured by reference, so it must still exist when the
        // deferred check runs.
        ctx.Defer([&c, v] {
            if (c.farClip_ <= c.nearClip_) v.Fail("the far clip plane must lie beyond the near one");
        });
    };
    ComponentRegistry::Instance()
        .Register<Camera>("Camera")
        .Field("_fieldOfView", Reader([](Camera& c, const JsonView& v, BuildContext&) {
                   const float fov = v.Float();
                   if (!ValidFov(fov)) v.Fail("expected a field of view in (0, 179] degrees");
                   c.fieldOfView_ = fov;
               }))
        .Field("_nearClipPlane", Reader([checkClipOrder](Camera& c, const JsonView& v, BuildContext& ctx) {
                   c.nearClip_ = v.Float();
                   if (c.nearClip_ <= 0) v.Fail("expected a near clip plane above 0");
                   checkClipOrder(c, v, ctx);
               }))
        .Field("_farClipPlane", Reader([checkClipOrder](Camera& c, const JsonView& v, BuildContext& ctx) {
                   c.farClip_ = v.Float();
                   if (c.farClip_ <= 0) v.Fail("expected a far clip plane above 0");
                   checkClipOrder(c, v, ctx);
               }))
        .Field("_main", &Camera::main_)
        .Field("_backgroundColor", &Camera::background_)
        .Field("_viewport", Reader([](Camera& c, const JsonView& v, BuildContext&) {
                   if (!v.IsArray() || v.Size() != 4) v.Fail("expected [x, y, width, height]");
                   const Rect r{v.At(0).Float(0, 1), v.At(1).Float(0, 1), v.At(2).Float(0, 1),
                                v.At(3).Float(0, 1)};
                   // An empty rectangle has no aspect ratio; CameraProjection::Aspect() would fall
                   // back to 1 for it.
                   if (r.width <= 0 || r.height <= 0) v.Fail("the viewport must not be empty");
                   c.viewport_ = r;
               }));
}

}  // namespace engine

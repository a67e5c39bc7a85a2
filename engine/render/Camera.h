#pragma once
// A perspective camera on a node: looks along the node's forward (+z), draws into its viewport of
// the screen. Camera::Main() is the first enabled camera marked main, else the first enabled one.
//
// Content: {"type": "Camera", "_fieldOfView": 40, "_nearClipPlane": 0.3, "_farClipPlane": 500,
//           "_main": true, "_viewport": [0, 0, 1, 1], "_backgroundColor": "#334455"}
#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/render/CameraProjection.h"
#include "engine/runtime/Component.h"

namespace engine {

class Camera final : public Component {
public:
    // The main camera of the running game, or null when no camera is enabled. Valid this frame.
    static Camera* Main();

    float FieldOfView() const { return fieldOfView_; }  // vertical, degrees
    float NearClipPlane() const { return nearClip_; }
    float FarClipPlane() const { return farClip_; }
    // Refused with a warning (and nothing changed) outside (0, 179] degrees / 0 < near < far.
    bool SetFieldOfView(float degrees);
    bool SetClipPlanes(float nearClip, float farClip);
    bool IsMain() const { return main_; }
    void SetMain(bool main) { main_ = main; }
    // The part of the screen drawn into, as fractions of its width and height from the bottom-left.
    Rect Viewport() const { return viewport_; }
    void SetViewport(Rect viewport) { viewport_ = viewport; }
    Color BackgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }

    // The viewport in screen pixels, from the current screen size.
    Rect PixelRect() const;
    float Aspect() const { return Projection().Aspect(); }
    // The lens and pose as they are now (the node's world transform).
    CameraProjection Projection() const;

    // Pixels from the bottom-left, z = depth in world units along the view (negative behind).
    Vector3 WorldToScreenPoint(Vector3 world) const { return Projection().WorldToScreenPoint(world); }
    Vector3 ScreenToWorldPoint(Vector3 screen) const { return Projection().ScreenToWorldPoint(screen); }
    Ray ScreenPointToRay(Vector2 screen) const { return Projection().ScreenPointToRay(screen); }
    Ray ScreenPointToRay(Vector3 screen) const { return ScreenPointToRay(Vector2{screen.x, screen.y}); }

    void OnEnable() override;
    void OnDisable() override;

    // Registers "Camera" with the component registry (content files name it).
    static void RegisterType();

private:
    float fieldOfView_ = 60;
    float nearClip_ = 0.3f;
    float farClip_ = 1000;
    bool main_ = false;
    Rect viewport_{0, 0, 1, 1};
    Color background_{0.2f, 0.25f, 0.3f, 1};
};

}  // namespace engine

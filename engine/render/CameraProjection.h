#pragma once
// Perspective camera math without a node: pose, lens and the pixel rectangle drawn into. The
// Camera component fills one from its node each time it is asked; tests and tools use it directly.
//
// Screen points are pixels from the bottom-left of the screen; their z is the depth in world
// units along the camera's forward axis (negative behind the camera).
#include "engine/core/Matrix4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/Ray.h"

namespace engine {

struct CameraProjection {
    Vector3 position;
    Quaternion rotation;     // forward is rotation * +z
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;   // world units, > 0
    float farClip = 1000;    // world units, > nearClip
    Rect pixelRect{0, 0, 1080, 1920};

    // Width over height of the pixel rectangle (1 for an empty one).
    float Aspect() const;
    // GL matrices for a backend: world to view (-z forward) and view to clip.
    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix() const;

    // A point exactly on the camera's plane (depth 0) projects as if it were a hair in front, far
    // off screen, rather than to infinities. A point behind the camera gets the x and y of its
    // mirror image in front (perspective division by a negative depth) and its negative depth.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The world point at `screen.z` units of depth under the screen point.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // From the near plane through the screen point, direction of unit length.
    Ray ScreenPointToRay(Vector2 screen) const;

private:
    // The view-space direction (x right, y up, z = 1 forward) under a screen point.
    Vector3 LocalDirection(Vector2 screen) const;
    float TanHalfFov() const;
};

}  // namespace engine

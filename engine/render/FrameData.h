#pragma once
// The data of one drawn frame, as the render system hands it to a backend. Everything here lives
// for one backend call only.
#include "engine/core/Color.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Rect.h"
#include "engine/input/Screen.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShapeKind.h"

struct ImDrawData;  // the UI layer's draw lists; only the GL backend looks inside

namespace engine {

// The camera of this frame, ready for a shader.
struct FrameView {
    bool hasCamera = false;  // false: no camera is enabled; clear the screen and draw UI only
    Matrix4 view = Matrix4::Identity();
    Matrix4 projection = Matrix4::Identity();
    Vector3 cameraPosition;
    Rect pixelRect;  // where the camera draws, pixels from the bottom-left
    Color clearColor{0.2f, 0.25f, 0.3f, 1};
    ScreenSize screen;
};

// One renderer to draw: its world matrix, shape and the material it shows (its own instance when it
// has one, else the shared one).
struct RenderItem {
    Matrix4 world;
    ShapeKind shape = ShapeKind::Box;
    const Mesh* mesh = nullptr;  // set for ShapeKind::Mesh
    const Material* material = nullptr;
};

// One camera-facing particle quad.
struct ParticleSprite {
    Vector3 position;  // world
    float size = 1;    // world units across
    Color color;
};

struct UiDrawData {
    const ImDrawData* drawData = nullptr;  // null: no UI this frame
};

}  // namespace engine

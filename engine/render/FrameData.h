#pragma once
// The data of one drawn frame, as the render system hands it to a backend. Everything here lives
// for one backend call only.
#include <cstdint>
#include <span>

#include "engine/core/Color.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Rect.h"
#include "engine/input/Screen.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShapeKind.h"

struct ImDrawData;  // the UI layer's draw lists; only the GL backend looks inside

namespace engine {

// The sun: one directional light plus ambient, the same for every lit surface.
struct DirectionalLight {
    Vector3 direction{-0.45f, -1.0f, 0.35f};  // the way the light travels (need not be normalised)
    Color color{0.8f, 0.78f, 0.72f, 1};
    Color ambient{0.38f, 0.42f, 0.48f, 1};
};

// The camera of this frame, ready for a shader.
struct FrameView {
    bool hasCamera = false;  // false: no camera is enabled; clear the screen and draw UI only
    Matrix4 view = Matrix4::Identity();
    Matrix4 projection = Matrix4::Identity();
    Vector3 cameraPosition;
    Rect pixelRect;  // where the camera draws, pixels from the bottom-left
    Color clearColor{0.2f, 0.25f, 0.3f, 1};
    ScreenSize screen;
    DirectionalLight light;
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

// A texture the UI's draw lists sample (the font atlas, the sprite atlas). The UI owns the pixels;
// the backend uploads them once per (id, version) and keeps its own copy on the GPU. ImTextureID
// values in the draw lists are these ids, never a backend's names:
//   ImTextureID tex = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture.id));
struct UiTexture {
    std::uint32_t id = 0;       // > 0, unique among the UI's textures; 0 draws untextured (white)
    std::uint32_t version = 0;  // bump when the pixels change; the backend uploads again
    int width = 0;
    int height = 0;
    const std::uint8_t* rgba = nullptr;  // width * height * 4 bytes, top row first, straight alpha
};

struct UiDrawData {
    const ImDrawData* drawData = nullptr;  // null: no UI this frame
    std::span<const UiTexture> textures;   // every texture the draw lists name (may be empty)
};

}  // namespace engine

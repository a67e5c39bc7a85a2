// Draws a fixture scene with the GL backend in a real window on a private X server and checks the
// colours of chosen pixels: each shape, lit and shadowed ground, the hit flash, a particle, UI
// draw lists (a rectangle and text from the font atlas) and the UI toolkit's canvas (a button, a
// caption, a faded group). Set SHELTERLINE_TEST_SHOTS=DIR to keep
// the pictures.
#include <gtest/gtest.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/input/Screen.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowInputSource.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/GlUiRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNodes.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/VirtualDisplay.h"

namespace engine {
namespace {

// The canvas test relies on this size: its 1080 x 1920 reference units divide by exactly 6 on both
// axes, so another size would move the pixels it samples.
constexpr ScreenSize kSize{180, 320};

// The alpha byte is left out. Sum is a rough brightness from 0 to 765, so a limit of 600 means an
// average of 200 per channel.
struct Pixel {
    int r, g, b;
    int Sum() const { return r + g + b; }
};

// The span points into the vector, so it holds only until live next grows or changes.
struct Sparks final : IParticleDrawSource {
    std::vector<ParticleSprite> live;
    std::span<const ParticleSprite> Sprites() const override { return live; }
};

class GlFixture : public ::testing::Test {
protected:
    // The order matters: the display is chosen before the window opens on it, and the window's GL
    // context exists before the backend is built. The skip returns at once and leaves the pointers
    // null, which TearDown's resets accept.
    void SetUp() override {
        if (!display_.Running()) GTEST_SKIP() << display_.Why();
        display_.UseForThisProcess();
        WindowSettings settings;
        settings.size = kSize;
        settings.vsync = false;
        window_ = std::make_unique<Window>(settings);
        runtime_ = std::make_unique<Runtime>();
        auto backend = std::make_unique<GlRenderBackend>();
        // The render system takes ownership below; this raw pointer is kept to read pixels and
        // counters, and is valid only until runtime_ is reset.
        backend_ = backend.get();
        runtime_->Service<RenderSystem>().SetBackend(std::move(backend));
    }
    void TearDown() override {
        runtime_.reset();  // the backend frees its GPU objects while the context lives
        window_.reset();
    }

    // Runs one whole frame and keeps its picture for At and AtWorld. The pixels are read before
    // the swap, because a swap leaves the back buffer's contents undefined.
    void Frame() {
        window_->PollEvents(pointer_);
        runtime_->Step(1.0f / 60.0f);
        pixels_ = backend_->ReadPixels(Screen::Size());
        window_->Swap();
    }
    // Pixels from the bottom-left, as the camera reports them.
    Pixel At(Vector2 p) const {
        const ScreenSize s = Screen::Size();
        // Clamping makes a point outside the picture read the nearest edge pixel instead of
        // indexing past the buffer.
        const int x = std::clamp(static_cast<int>(p.x), 0, s.width - 1);
        // The buffer's rows run from the top down while p.y counts from the bottom, so y is
        // flipped: at height 320, y = 318 reads row 1.
        const int y = std::clamp(s.height - 1 - static_cast<int>(p.y), 0, s.height - 1);
        const std::uint8_t* q = &pixels_[(static_cast<std::size_t>(y) * s.width + x) * 4];
        return {q[0], q[1], q[2]};
    }
    // Needs a main camera. The depth is dropped, so a point hidden behind another shape reads the
    // colour of whatever covers it.
    Pixel AtWorld(Vector3 world) const {
        const Vector3 s = Camera::Main()->WorldToScreenPoint(world);
        return At({s.x, s.y});
    }
    void Keep(const char* name) const {
        const char* dir = std::getenv("SHELTERLINE_TEST_SHOTS");
        if (!dir) return;
        const ScreenSize s = Screen::Size();
        // PNG rows also start at the top, so the buffer goes out without the flip that At needs.
        // The last argument is the row length in bytes, 180 * 4 = 720 at the fixture's size.
        stbi_write_png((std::filesystem::path(dir) / name).c_str(), s.width, s.height, 4, pixels_.data(),
                       s.width * 4);
    }

    // The colour goes to this renderer's own material instance, so shapes do not tint each other.
    // The renderer is returned for callers that still have to set a mesh or an emission colour.
    Renderer& Shape(Scene& scene, ShapeKind shape, Vector3 at, Vector3 scale, Color color) {
        Node& n = scene.CreateNode("Shape");
        n.SetPosition(at);
        n.SetLocalScale(scale);
        Renderer& r = n.AddComponent<Renderer>();
        r.SetShape(shape);
        r.SetColor(Material::kColor, color);
        return r;
    }

    // Members are destroyed in reverse order, so being declared first keeps the display alive
    // until the window is gone.
    testsupport::VirtualDisplay display_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Runtime> runtime_;
    GlRenderBackend* backend_ = nullptr;
    WindowInputSource pointer_;
    std::vector<std::uint8_t> pixels_;
};

TEST_F(GlFixture, EveryShapeLitAndShadowedWithFlashAndParticles) {
    Scene& scene = runtime_->Scenes().CreateScene("Fixture");
    Node& cam = scene.CreateNode("Camera");
    // Twelve up, twelve back and pitched down by 45 degrees, the camera looks straight at the
    // origin.
    cam.SetPosition({0, 12, -12});
    cam.SetRotation(Quaternion::Euler(45, 0, 0));
    Camera& camera = cam.AddComponent<Camera>();
    camera.SetMain(true);
    camera.SetFieldOfView(50);
    camera.SetBackgroundColor(Color{0, 0, 1});

    const Color grey{0.6f, 0.6f, 0.6f};
    Shape(scene, ShapeKind::Plane, {0, 0, 0}, {40, 1, 40}, grey);
    Shape(scene, ShapeKind::Box, {0, 2, 0}, {1, 4, 1}, Color{0.9f, 0.1f, 0.1f});  // tall: casts the shadow
    Shape(scene, ShapeKind::Sphere, {-2.5f, 0.75f, -3}, {1.5f, 1.5f, 1.5f}, Color{0.1f, 0.9f, 0.1f});
    Shape(scene, ShapeKind::Capsule, {2.5f, 1, -3}, {1, 1, 1}, Color{0.1f, 0.1f, 0.9f});
    Shape(scene, ShapeKind::Cylinder, {-2.5f, 1, 3}, {1.5f, 1, 1.5f}, Color{0.9f, 0.9f, 0.1f});
    auto pyramid = std::make_shared<Mesh>();
    pyramid->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 2, 0}};
    // Each triple is a base corner, the apex and the next corner, which makes the normals point
    // outward: for 0, 4, 1 the edges (1, 2, 1) and (2, 0, 0) have the cross product (0, 2, -4), up
    // and toward the camera.
    pyramid->indices = {0, 4, 1, 1, 4, 2, 2, 4, 3, 3, 4, 0};  // four sides, no normals: flat ones derived
    Renderer& mesh = Shape(scene, ShapeKind::Mesh, {2.5f, 0, 3}, {1, 1, 1}, Color{0.9f, 0.1f, 0.9f});
    mesh.SetMesh(pyramid);
    // The body is almost black, so strong green and blue can only come from the emission colour.
    Renderer& flashed = Shape(scene, ShapeKind::Box, {0, 0.5f, -5.5f}, {1, 1, 1}, Color{0.05f, 0.05f, 0.05f});
    flashed.SetColor(Material::kEmissionColor, Color{0, 0.8f, 0.8f});
    Sparks sparks;
    sparks.live.push_back({{2.2f, 1.2f, -1}, 1.2f, Color{1, 1, 1, 1}});
    runtime_->Service<RenderSystem>().AddParticleSource(sparks);

    Frame();
    Keep("shapes.png");
    // The system was given a reference to a local, so the source is taken off before sparks goes
    // out of scope.
    runtime_->Service<RenderSystem>().RemoveParticleSource(sparks);

    // This point is on the face toward the camera. Channels are compared as ratios because light
    // and shade change the brightness of a surface much more than the balance of its colours.
    const Pixel box = AtWorld({0, 3, -0.5f});
    EXPECT_GT(box.r, 2 * box.g) << "box";
    const Pixel sphere = AtWorld({-2.5f, 0.75f, -3.6f});
    EXPECT_GT(sphere.g, 2 * sphere.r) << "sphere";
    const Pixel capsule = AtWorld({2.5f, 1.2f, -3.4f});
    EXPECT_GT(capsule.b, 2 * capsule.r) << "capsule";
    const Pixel cylinder = AtWorld({-2.5f, 2, 3});  // its top cap, facing the sun
    EXPECT_GT(cylinder.r, 2 * cylinder.b) << "cylinder";
    EXPECT_GT(cylinder.g, 2 * cylinder.b) << "cylinder";
    // At height 0.6 the pyramid's front side is at z = 2 + 0.6 / 2 = 2.3, so the sampled point is
    // just inside it.
    const Pixel pyramidSide = AtWorld({2.5f, 0.6f, 2.4f});
    EXPECT_GT(pyramidSide.r, 2 * pyramidSide.g) << "mesh";
    EXPECT_GT(pyramidSide.b, 2 * pyramidSide.g) << "mesh";
    // The middle of the small box's top face.
    const Pixel flash = AtWorld({0, 1, -5.5f});
    EXPECT_GT(flash.g, 150) << "the emission colour shows on a dark body";
    EXPECT_GT(flash.b, 150);
    EXPECT_LT(flash.r, 60);
    const Pixel spark = AtWorld({2.2f, 1.2f, -1});
    EXPECT_GT(spark.Sum(), 600) << "the particle covers the ground";

    // The tall box's shadow falls along the sun's direction; the same grey ground in the open is
    // lit by sun and sky, in the shadow by the sky alone.
    const Vector3 sun = FrameView{}.light.direction;
    // Follows the sun's ray from a point 3 up the box's axis to the ground: 3 + t * sun.y = 0
    // gives t = 3 / -sun.y, for example 5 when sun.y is -0.6. The box is 4 high, so the point is
    // inside the shadow and not at its tip.
    const Vector3 shade = Vector3{0, 3, 0} + sun * (3 / -sun.y);
    const Pixel shadowed = AtWorld(shade);
    const Pixel lit = AtWorld({-4, 0, -1});
    EXPECT_GT(lit.Sum(), shadowed.Sum() + 120) << "lit " << lit.Sum() << ", shadowed " << shadowed.Sum();
    EXPECT_GT(shadowed.Sum(), 90) << "the sky still lights the shade";

    const Pixel sky = At({2, static_cast<float>(Screen::Height() - 2)});
    EXPECT_GT(sky.b, 200) << "the background colour above the ground";
    EXPECT_LT(sky.r, 40);
    // The two boxes are instances of one batch, so seven renderers make six calls per pass. Two
    // passes and one call for the particles give 13.
    EXPECT_LE(backend_->FrameStats().drawCalls, 2 * 6 + 1) << "one call per shape in each pass";
}

TEST_F(GlFixture, UiDrawListsDrawOnTopWithTheirTexturesUploadedOnce) {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Without a file name ImGui does not load or save its window settings on disk.
    io.IniFilename = nullptr;
    const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    ASSERT_TRUE(std::filesystem::exists(font));
    io.Fonts->AddFontFromFileTTF(font, 28);
    unsigned char* atlas = nullptr;
    int w = 0, h = 0;
    // The atlas keeps ownership of these pixels, so the texture entry below is good only while the
    // ImGui context lives.
    io.Fonts->GetTexDataAsRGBA32(&atlas, &w, &h);
    std::vector<UiTexture> textures{{7, 1, w, h, atlas}};
    // Text commands carry this id, and it must equal the first field of the entry in textures for
    // the renderer to find the atlas.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(7)));

    // The callback runs inside Frame and captures locals by reference, so a later change to
    // textures reaches the next frame.
    runtime_->Service<RenderSystem>().SetUiSource([&] {
        io.DisplaySize = ImVec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
        io.DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
        ImDrawList* list = ImGui::GetForegroundDrawList();
        list->AddRectFilled(ImVec2(10, 10), ImVec2(70, 50), IM_COL32(255, 0, 255, 255));
        list->AddRectFilled(ImVec2(100, 10), ImVec2(160, 50), IM_COL32(255, 255, 255, 128));  // half faded
        list->AddText(ImVec2(10, 100), IM_COL32(255, 255, 0, 255), "Shelter");
        ImGui::Render();
        return UiDrawData{ImGui::GetDrawData(), textures};
    });
    Frame();  // no camera: the screen is cleared to black and the UI drawn
    Frame();
    Keep("ui.png");

    const float top = static_cast<float>(Screen::Height());
    // ImGui counts y from the top and At from the bottom, so top - 30 falls in the middle of the
    // rectangle's span from 10 to 50.
    const Pixel rect = At({40, top - 30});
    EXPECT_EQ(rect.r, 255);
    EXPECT_EQ(rect.g, 0);
    EXPECT_EQ(rect.b, 255);
    const Pixel faded = At({130, top - 30});
    EXPECT_NEAR(faded.r, 128, 3) << "half the white over black";
    // Counts clearly yellow pixels in the area of the word. The low limit proves that glyphs were
    // drawn without depending on their exact shapes.
    int textPixels = 0;
    for (int y = 100; y < 130; ++y)
        for (int x = 10; x < 120; ++x) {
            const Pixel p = At({static_cast<float>(x), top - static_cast<float>(y)});
            textPixels += p.r > 200 && p.g > 200 && p.b < 60;
        }
    EXPECT_GT(textPixels, 60) << "the glyphs come from the font atlas";
    EXPECT_EQ(backend_->Ui().Uploads(), 1u) << "the atlas is uploaded once for its id and version";

    // The id, size and pixels stay the same; the new version alone must cause the second upload.
    textures[0].version = 2;
    Frame();
    EXPECT_EQ(backend_->Ui().Uploads(), 2u);

    // Cleared before the context goes, since another frame would call the lambda on a destroyed
    // context and dead locals.
    runtime_->Service<RenderSystem>().SetUiSource(nullptr);
    ImGui::DestroyContext();
}

TEST_F(GlFixture, ResizingToOnePixelAndBackKeepsDrawing) {
    Scene& scene = runtime_->Scenes().CreateScene("Fixture");
    Node& cam = scene.CreateNode("Camera");
    cam.SetPosition({0, 5, -5});
    cam.SetRotation(Quaternion::Euler(45, 0, 0));
    cam.AddComponent<Camera>().SetMain(true);
    Shape(scene, ShapeKind::Plane, {0, 0, 0}, {20, 1, 20}, Color{0.6f, 0.6f, 0.6f});
    // The extreme sizes come first and the fixture's own size last, so the checks after the loop
    // see the normal picture again.
    for (ScreenSize size : {ScreenSize{1, 1}, ScreenSize{400, 90}, ScreenSize{1, 300}, kSize}) {
        window_->Resize(size.width, size.height);
        // A window system applies a resize asynchronously, so a few frames pass before the size is
        // checked.
        for (int i = 0; i < 3; ++i) Frame();
        EXPECT_GE(Screen::Width(), 1);
        EXPECT_GE(Screen::Height(), 1);
        EXPECT_TRUE(Camera::Main()->Projection().ViewMatrix().Determinant() != 0);
    }
    EXPECT_EQ(Screen::Size(), kSize);
    // The camera looks at the origin, which is at the centre (90, 160); this pixel is below it, on
    // nearer ground.
    EXPECT_GT(At({90, 100}).Sum(), 150) << "the ground is drawn again at the old size";
}

// The UI toolkit's own frame over the battlefield: a button, a text and a group faded to half.
TEST_F(GlFixture, UiCanvasWithButtonTextAndFadedGroupOverTheScene) {
    Scene& scene = runtime_->Scenes().CreateScene("Fixture");
    Node& cam = scene.CreateNode("Camera");
    cam.SetPosition({0, 10, 0});
    cam.SetRotation(Quaternion::Euler(90, 0, 0));
    cam.AddComponent<Camera>().SetMain(true);
    Shape(scene, ShapeKind::Plane, {0, 0, 0}, {100, 1, 100}, Color{0.3f, 0.3f, 0.3f});
    Canvas& canvas = AddCanvasNode(scene, "Canvas");
    // With anchors and pivot at zero, x and y give the lower left corner measured from the
    // parent's. Play at (90, 1500) with size 420 x 240 covers pixels 15 to 85 by 250 to 290, so
    // its middle is (50, 270).
    const auto box = [&](Node& parent, const char* name, float x, float y, float w,
                         float h) -> RectTransform& {
        RectTransform& r = AddUiNode(parent, name, {0, 0}, {0, 0});  // reference units, 1080 x 1920
        r.SetPivot({0, 0});
        r.SetAnchoredPosition({x, y});
        r.SetSizeDelta({w, h});
        return r;
    };
    RectTransform& play = box(canvas.GetNode(), "Play", 90, 1500, 420, 240);
    Image& face = play.GetNode().AddComponent<Image>();
    face.SetSprite("white");
    face.SetColor(Color{0.1f, 0.8f, 0.2f, 1});
    play.GetNode().AddComponent<Button>().SetTargetGraphic(&face);
    RectTransform& caption = box(canvas.GetNode(), "Caption", 90, 1100, 900, 240);
    Text& text = caption.GetNode().AddComponent<Text>();
    text.SetText("Shelter");
    text.SetFontSize(150);
    text.SetColor(Color{1, 1, 0, 1});
    RectTransform& faded = box(canvas.GetNode(), "Faded", 600, 1500, 360, 240);
    // The alpha is set on the group and not on the image inside it, so the sample below shows that
    // children inherit it.
    faded.GetNode().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    RectTransform& inside = box(faded.GetNode(), "Inside", 0, 0, 360, 240);
    inside.GetNode().AddComponent<Image>().SetSprite("white");

    runtime_->Service<UiSystem>();
    Frame();
    Frame();
    Keep("ui-toolkit.png");

    // Screen pixels are reference units / 6 at 180 x 320.
    const Pixel button = At({50, 270});
    EXPECT_LT(button.r, 60);
    EXPECT_GT(button.g, 180) << "the button's face";
    // Same column as the faded group but clear of all three UI boxes, so it shows the bare ground.
    const Pixel ground = At({130, 150});
    const Pixel half = At({130, 270});
    // Half of 255 plus half of the ground is (255 + ground) / 2; a ground value of 60 would give
    // 157.
    EXPECT_NEAR(half.r, (255 + ground.r) / 2, 8) << "white at half alpha over the ground";
    EXPECT_NEAR(half.b, (255 + ground.b) / 2, 8);
    int glyphs = 0;
    for (int y = 184; y < 224; ++y)
        for (int x = 15; x < 165; ++x) {
            const Pixel p = At({static_cast<float>(x), static_cast<float>(y)});
            glyphs += p.r > 200 && p.g > 200 && p.b < 60;
        }
    EXPECT_GT(glyphs, 80) << "the caption's glyphs";
}

}  // namespace
}  // namespace engine

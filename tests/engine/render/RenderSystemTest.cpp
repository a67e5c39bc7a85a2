/*
 * Checks which camera is the main one and how it projects, how a renderer's colours part from its
 * shared material, what a frame hands to the backend, and how scene and material files are read.
 * The fixture owns a runtime with one scene. Tests that look at a frame first install
 * RecordingBackend, then step the runtime and compare the copies it took with the components they
 * set up. The screen size outlives a single runtime, so it is reset before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/TemplateLibrary.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// Keeps a copy of everything a frame hands over, and the order of the calls.
struct RecordingBackend final : IRenderBackend {
    // BeginFrame does not clear this list, so it grows from frame to frame; a test that wants a
    // single frame's calls clears it first.
    std::vector<std::string> calls;
    FrameView view;
    // Colours are read out when the item is drawn, so later changes to a material do not alter the
    // record. The mesh remains a pointer and is only good while its owner lives.
    struct Item {
        Matrix4 world;
        ShapeKind shape;
        const Mesh* mesh;
        Color color, emission;
    };
    std::vector<Item> items;
    std::vector<ParticleSprite> sprites;

    void BeginFrame(const FrameView& v) override {
        calls.push_back("begin");
        view = v;
        // Items and sprites always describe the latest frame, so an empty list after a step means
        // that nothing was handed over in it.
        items.clear();
        sprites.clear();
    }
    void DrawRenderers(std::span<const RenderItem> list) override {
        calls.push_back("renderers");
        // The material pointer is followed without a check: each item must carry one, even for a
        // renderer that was never given a material.
        for (const RenderItem& i : list)
            items.push_back({i.world, i.shape, i.mesh, i.material->GetColor(Material::kColor),
                             i.material->GetColor(Material::kEmissionColor)});
    }
    void DrawParticles(std::span<const ParticleSprite> s) override {
        calls.push_back("particles");
        // Appends instead of replacing, so sprites handed over in several calls within a frame
        // would all be kept.
        sprites.insert(sprites.end(), s.begin(), s.end());
    }
    void DrawUI(const UiDrawData&) override { calls.push_back("ui"); }
    void EndFrame() override { calls.push_back("end"); }
};

struct Sparks final : IParticleDrawSource {
    std::vector<ParticleSprite> live;
    std::span<const ParticleSprite> Sprites() const override { return live; }
};

class RenderSystemTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::Reset(); }
    // The reference is taken before ownership moves to the render system. The object itself does
    // not move, so the reference stays good until the backend is replaced or the runtime ends.
    RecordingBackend& UseRecorder() {
        auto owned = std::make_unique<RecordingBackend>();
        RecordingBackend& ref = *owned;
        rt.Service<RenderSystem>().SetBackend(std::move(owned));
        return ref;
    }
    Camera& AddCamera(const std::string& name, bool main = false) {
        Camera& c = scene.CreateNode(name).AddComponent<Camera>();
        c.SetMain(main);
        return c;
    }
    // Must stay above scene, which is initialised from it; members are built in order of
    // declaration.
    Runtime rt;
    Scene& scene = rt.Scenes().CreateScene("Test");
};

}  // namespace

TEST_F(RenderSystemTest, MainCameraIsTheFirstEnabledMarkedMainElseTheFirstEnabled) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& a = AddCamera("A");
    Camera& b = AddCamera("B");
    EXPECT_EQ(Camera::Main(), &a);
    b.SetMain(true);
    EXPECT_EQ(Camera::Main(), &b);
    Camera& c = AddCamera("C", true);
    EXPECT_EQ(Camera::Main(), &b);  // the first of the marked ones
    b.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &c);
    // An inactive node takes its camera out of the choice just as disabling the camera does. B and
    // C are both out now, so the unmarked A is used.
    c.GetNode().SetActive(false);
    EXPECT_EQ(Camera::Main(), &a);
    b.SetEnabled(true);  // enabled again: now last in order, but the only marked one
    EXPECT_EQ(Camera::Main(), &b);
    DestroyImmediate(b.GetNode());
    DestroyImmediate(a.GetNode());
    // C still exists and is marked main, but its node has been inactive since the step above, so
    // no camera is left.
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(RenderSystemTest, CameraProjectsFromItsNodesWorldPoseAndTheScreenSize) {
    ASSERT_TRUE(Screen::SetSize(1920, 1080));
    // The camera hangs under a moved and turned parent, so a projection built from its local pose
    // would fail the checks below.
    Node& rig = scene.CreateNode("Rig");
    rig.SetPosition({10, 0, 0});
    rig.SetRotation(Quaternion::Euler(0, 90, 0));
    Node& holder = rig.CreateChild("Camera");
    holder.SetLocalPosition({0, 20, -15});
    holder.SetLocalRotation(Quaternion::Euler(45, 0, 0));
    Camera& camera = holder.AddComponent<Camera>();
    camera.SetViewport({0.5f, 0, 0.5f, 1});  // the right half of the screen
    // The viewport is a fraction of the screen: 0.5 * 1920 = 960 for both the left edge and the
    // width.
    EXPECT_EQ(camera.PixelRect(), (Rect{960, 0, 960, 1080}));

    const Vector3 target{12, 0, 3};
    // A positive z means the point is in front of the camera; without that the round trip through
    // the ray would prove nothing.
    const Vector3 s = camera.WorldToScreenPoint(target);
    EXPECT_GT(s.z, 0);
    const Ray ray = camera.ScreenPointToRay(s);
    // The dot product gives the distance along the ray to the point nearest the target, which
    // needs a direction of length 1. If projecting and unprojecting agree, that point is the
    // target itself.
    const float along = Vector3::Dot(target - ray.origin, ray.direction);
    EXPECT_LT(Vector3::Distance(ray.GetPoint(along), target), 1e-3f);
    // Same answer as the plain math from the node's world pose.
    const CameraProjection p = camera.Projection();
    EXPECT_LT(Vector3::Distance(p.position, holder.Position()), 1e-4f);
    // The aspect follows the viewport and not the whole screen: 960 / 1080 is about 0.89, where
    // the full screen would give 1.78.
    EXPECT_FLOAT_EQ(p.Aspect(), 960.0f / 1080.0f);
    Screen::Reset();
}

TEST_F(RenderSystemTest, LensSettersRefuseNonsense) {
    Camera& camera = AddCamera("Cam");
    EXPECT_FALSE(camera.SetFieldOfView(0));
    // Each ordered comparison with NaN is false, so a check written only as "not above zero is
    // refused" catches it while "zero or below is refused" would let it through.
    EXPECT_FALSE(camera.SetFieldOfView(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(camera.SetFieldOfView(35));
    // The near plane must be above zero and the far plane beyond it; the two are set together so
    // that the pair can be judged as a whole.
    EXPECT_FALSE(camera.SetClipPlanes(5, 1));
    EXPECT_FALSE(camera.SetClipPlanes(0, 10));
    EXPECT_TRUE(camera.SetClipPlanes(0.1f, 50));
    EXPECT_FLOAT_EQ(camera.FieldOfView(), 35);
    EXPECT_FLOAT_EQ(camera.FarClipPlane(), 50);
}

TEST_F(RenderSystemTest, AColourSetOnOneRendererLeavesTheSharedMaterialAndTheOthersAlone) {
    auto shared = std::make_shared<Material>("Unit");
    shared->SetColor(Material::kColor, Color{0, 0, 1});
    shared->SetColor(Material::kEmissionColor, Color::Black());
    Renderer& hit = scene.CreateNode("Hit").AddComponent<Renderer>();
    Renderer& other = scene.CreateNode("Other").AddComponent<Renderer>();
    hit.SetSharedMaterial(shared);
    other.SetSharedMaterial(shared);

    EXPECT_FALSE(hit.HasMaterialInstance());
    // Reads fall through to the shared material while the renderer has no instance of its own.
    EXPECT_EQ(hit.GetColor("_Color"), (Color{0, 0, 1}));  // reading creates nothing
    EXPECT_FALSE(hit.HasMaterialInstance());
    // The first write copies the shared material into an instance and changes only that copy,
    // which is why the blue _Color survives below.
    hit.SetColor("_EmissionColor", Color::Red());
    EXPECT_TRUE(hit.HasMaterialInstance());
    EXPECT_EQ(hit.GetColor("_EmissionColor"), Color::Red());
    EXPECT_EQ(hit.GetColor(Material::kColor), (Color{0, 0, 1}));  // the instance started as a copy
    EXPECT_EQ(other.GetColor("_EmissionColor"), Color::Black());
    EXPECT_EQ(shared->GetColor("_EmissionColor"), Color::Black());
    EXPECT_EQ(&hit.SharedMaterial(), shared.get());

    // The instance is kept across writes (a flash tween holds on to it).
    Material* instance = &hit.GetMaterial();
    hit.SetColor(Material::kEmissionColor, Color::White());
    EXPECT_EQ(&hit.GetMaterial(), instance);
    // Editing the shared material shows on renderers without an instance only.
    shared->SetColor(Material::kColor, Color{0, 1, 0});
    EXPECT_EQ(other.GetColor(Material::kColor), (Color{0, 1, 0}));
    // The instance was copied while the shared colour was still blue, so the later change to green
    // does not reach it.
    EXPECT_EQ(hit.GetColor(Material::kColor), (Color{0, 0, 1}));
    // A new shared material drops the instance.
    hit.SetSharedMaterial(shared);
    EXPECT_FALSE(hit.HasMaterialInstance());
    EXPECT_EQ(hit.GetColor(Material::kColor), (Color{0, 1, 0}));
    // Without any material: the default white, no emission.
    Renderer& plain = scene.CreateNode("Plain").AddComponent<Renderer>();
    EXPECT_EQ(plain.GetColor(Material::kColor), Color::White());
    plain.SetColor(Material::kColor, Color::Red());
    // The write to plain must have gone to its own instance; had it reached the common default,
    // this new renderer would read red.
    EXPECT_EQ(scene.CreateNode("Plain2").AddComponent<Renderer>().GetColor(Material::kColor), Color::White());
}

TEST_F(RenderSystemTest, InstancesOfATemplateShareItsInlineMaterialUntilOneWritesToIt) {
    // The type name "Renderer" in the template has to be registered before the template is
    // instantiated.
    RegisterRenderComponents();
    auto& templates = rt.Service<TemplateLibrary>();
    templates.Add("crate", nlohmann::json::parse(R"({"components": [{"type": "Renderer", "_shape": "Box",
        "_material": {"colors": {"_Color": "#0000ff", "_EmissionColor": [0, 0, 0]}}}]})"),
                  "crate.json");
    Renderer* a = templates.Instantiate("crate", scene, {}, Quaternion::Identity()).GetComponent<Renderer>();
    Renderer* b = templates.Instantiate("crate", scene, {}, Quaternion::Identity()).GetComponent<Renderer>();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(&a->SharedMaterial(), &b->SharedMaterial()) << "read once, not per instance";
    // An inline material has no name in the content, so it takes its path within the template,
    // here the first component's _material.
    EXPECT_EQ(a->SharedMaterial().Name(), "/components/0/_material");
    EXPECT_EQ(a->Shape(), ShapeKind::Box);
    a->SetColor(Material::kEmissionColor, Color::Red());  // a hit flash
    EXPECT_EQ(b->GetColor(Material::kEmissionColor), Color::Black());
    EXPECT_EQ(b->SharedMaterial().GetColor(Material::kEmissionColor), Color::Black());
    // A third crate made after the flash shows that the write did not reach the material the
    // template hands out.
    EXPECT_EQ(templates.Instantiate("crate", scene, {}, Quaternion::Identity())
                  .GetComponent<Renderer>()
                  ->GetColor(Material::kEmissionColor),
              Color::Black());
}

// No recorder is installed here, so the runtime's default backend is in use. Everything a frame
// could draw is present, and the counters and the flag show that none of it was collected.
TEST_F(RenderSystemTest, TheNullBackendDrawsNothingAndGathersNothing) {
    AddCamera("Cam", true);
    for (int i = 0; i < 1000; ++i) scene.CreateNode("Unit").AddComponent<Renderer>();
    Sparks sparks;
    sparks.live.resize(50);
    RenderSystem& system = rt.Service<RenderSystem>();
    system.AddParticleSource(sparks);
    bool uiAsked = false;
    system.SetUiSource([&] {
        uiAsked = true;
        return UiDrawData{};
    });
    rt.Run(3);
    // The renderers are registered with the system even though no frame gathers them.
    EXPECT_EQ(system.Renderers().size(), 1000u);
    EXPECT_EQ(system.FrameStats().framesDrawn, 0);
    EXPECT_EQ(system.FrameStats().renderers, 0u);
    // The UI source is not called either, so building the UI costs nothing when there is no
    // screen.
    EXPECT_FALSE(uiAsked);
    system.RemoveParticleSource(sparks);
}

TEST_F(RenderSystemTest, ABackendGetsEveryEnabledRendererWithItsMatrixShapeAndColours) {
    RecordingBackend& backend = UseRecorder();
    Camera& camera = AddCamera("Cam", true);
    camera.GetNode().SetPosition({0, 10, -10});
    camera.SetBackgroundColor(Color{0.1f, 0.2f, 0.3f});

    Node& unitNode = scene.CreateNode("Unit");
    unitNode.SetPosition({1, 2, 3});
    unitNode.SetLocalScale({1, 2, 1});
    Renderer& unit = unitNode.AddComponent<Renderer>();
    unit.SetShape(ShapeKind::Capsule);
    unit.SetColor(Material::kEmissionColor, Color::Red());
    Renderer& gone = scene.CreateNode("Gone").AddComponent<Renderer>();
    Renderer& off = scene.CreateNode("Off").AddComponent<Renderer>();
    off.SetEnabled(false);
    Renderer& meshless = scene.CreateNode("Meshless").AddComponent<Renderer>();
    meshless.SetShape(ShapeKind::Mesh);  // nothing to draw yet
    auto ground = std::make_shared<Mesh>();
    ground->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    ground->indices = {0, 2, 1};
    Renderer& groundRenderer = scene.CreateNode("Ground").AddComponent<Renderer>();
    groundRenderer.SetShape(ShapeKind::Mesh);
    groundRenderer.SetMesh(ground);
    Sparks sparks;
    sparks.live.push_back({{0, 1, 0}, 0.5f, Color::Red()});
    Sparks idle;
    rt.Service<RenderSystem>().AddParticleSource(sparks);
    rt.Service<RenderSystem>().AddParticleSource(idle);
    // Destroyed before the first step, so the frame must not contain a renderer whose node is
    // gone.
    DestroyImmediate(gone.GetNode());

    rt.Step(1.0f / 60.0f);
    // Two sources are registered but there is one particles call: the idle source has no sprites
    // and is passed over.
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"begin", "renderers", "particles", "ui", "end"}));
    EXPECT_TRUE(backend.view.hasCamera);
    EXPECT_EQ(backend.view.clearColor, (Color{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(backend.view.view, camera.Projection().ViewMatrix());
    // Of the five renderers, Gone is destroyed, Off is disabled and Meshless has no mesh, which
    // leaves Unit and Ground in the order they were created.
    ASSERT_EQ(backend.items.size(), 2u);
    const auto& u = backend.items[0];
    EXPECT_EQ(u.shape, ShapeKind::Capsule);
    // The matrix carries the node's position and its uneven scale, so both must reach the backend.
    EXPECT_EQ(u.world, Matrix4::TRS({1, 2, 3}, Quaternion::Identity(), {1, 2, 1}));
    // Only the emission was set; the body colour still comes from the default material.
    EXPECT_EQ(u.color, Color::White());
    EXPECT_EQ(u.emission, Color::Red());
    EXPECT_EQ(backend.items[1].mesh, ground.get());
    EXPECT_EQ(backend.sprites.size(), 1u);
    EXPECT_EQ(rt.Service<RenderSystem>().FrameStats().renderers, 2u);

    // Without a camera only the screen is cleared and the UI drawn.
    backend.calls.clear();
    camera.SetEnabled(false);
    rt.Step(1.0f / 60.0f);
    EXPECT_FALSE(backend.view.hasCamera);
    EXPECT_TRUE(backend.items.empty());
    // The renderers call still comes, with an empty list, while particles are left out although
    // sparks is still registered.
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"begin", "renderers", "ui", "end"}));
    // Both sources are locals known to the system by reference, so they are taken off before the
    // test returns.
    rt.Service<RenderSystem>().RemoveParticleSource(sparks);
    rt.Service<RenderSystem>().RemoveParticleSource(idle);
}

TEST_F(RenderSystemTest, ContentDescribesCamerasAndRenderersAndBadValuesNameTheirPath) {
    RegisterRenderComponents();
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.Path() / "materials.json",
                           R"({"materials": {"UnitBlue": {"colors": {"_Color": "#0000ff"}}}})");
    // Loaded before the scene, because the Unit node refers to UnitBlue by name and an unknown
    // name is an error.
    rt.Service<MaterialLibrary>().LoadFile(dir / "materials.json");
    const std::string good = R"({"name": "Level", "nodes": [
        {"name": "Cam", "components": [{"type": "Camera", "_fieldOfView": 40, "_nearClipPlane": 0.5,
                                        "_farClipPlane": 300, "_main": true, "_viewport": [0, 0, 1, 0.5],
                                        "_backgroundColor": "#102030"}]},
        {"name": "Unit", "components": [{"type": "Renderer", "_shape": "Capsule", "_material": "UnitBlue"}]},
        {"name": "Crate", "components": [{"type": "Renderer", "_shape": "Box",
                                          "_material": {"colors": {"_Color": "#a07040"}}}]},
        {"name": "Pose", "position": [0, 30, -20], "rotation": [60, 0, 0],
         "components": [{"type": "CameraPose", "_fieldOfView": 50}]}]})";
    testsupport::WriteFile(dir.Path() / "good.json", good);
    rt.Scenes().SetBuildList({{"Good", dir / "good.json", nullptr}});
    // The build list is indexed from 0. The level is added beside the fixture's own scene instead
    // of replacing it.
    Scene& level = rt.Scenes().LoadSceneImmediate(0, LoadSceneMode::Additive);
    Camera* cam = level.FindRoot("Cam")->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(Camera::Main(), cam);
    EXPECT_FLOAT_EQ(cam->FieldOfView(), 40);
    EXPECT_FLOAT_EQ(cam->NearClipPlane(), 0.5f);
    EXPECT_EQ(cam->Viewport(), (Rect{0, 0, 1, 0.5f}));
    Renderer* unit = level.FindRoot("Unit")->GetComponent<Renderer>();
    EXPECT_EQ(unit->Shape(), ShapeKind::Capsule);
    // Comparing addresses proves that a named material is the library's own object and not a copy.
    EXPECT_EQ(&unit->SharedMaterial(), rt.Service<MaterialLibrary>().Find("UnitBlue").get());
    EXPECT_EQ(level.FindRoot("Crate")->GetComponent<Renderer>()->GetColor("_Color"),
              (Color{0xa0 / 255.0f, 0x70 / 255.0f, 0x40 / 255.0f}));
    // Until this step the camera has the field of view from its own component, 40; the CameraPose
    // then sets 50 along with its position.
    rt.Step(1.0f / 60.0f);  // the level's camera pose moves the main camera when it starts
    EXPECT_EQ(cam->GetNode().Position(), (Vector3{0, 30, -20}));
    EXPECT_FLOAT_EQ(cam->FieldOfView(), 50);

    struct Case {
        const char* component;
        const char* message;
    };
    // Each case holds one faulty component and the part of the message that must name the fault.
    // The case with only a far plane of 0.1 is judged against the default near plane, so limits
    // apply to values left out of the file too.
    const Case cases[] = {
        {R"({"type": "Renderer", "_shape": "Cone"})", "/nodes/0/components/0/_shape: expected one of"},
        {R"({"type": "Renderer", "_material": "Missing"})",
         "/nodes/0/components/0/_material: no material named"},
        {R"({"type": "Renderer", "_material": {"colors": {"_Color": 3}}})", "/_material/colors/_Color"},
        {R"({"type": "Camera", "_fieldOfView": 0})",
         "/nodes/0/components/0/_fieldOfView: expected a field of view"},
        {R"({"type": "Camera", "_nearClipPlane": 5, "_farClipPlane": 2})",
         "the far clip plane must lie beyond"},
        {R"({"type": "Camera", "_farClipPlane": 0.1})", "the far clip plane must lie beyond"},
        {R"({"type": "Camera", "_viewport": [0, 0, 1]})", "/_viewport: expected [x, y, width, height]"},
        {R"({"type": "CameraPose", "_fieldOfView": -1})", "/_fieldOfView: expected a field of view"},
        {R"({"type": "Camera", "_viewport": [0, 0, 0, 1]})", "/_viewport: the viewport must not be empty"},
    };
    int index = 1;
    for (const Case& c : cases) {
        // Each case gets its own file name, so finding that name in the message proves it speaks
        // of this file and not an earlier one.
        const std::string file = dir / ("bad" + std::to_string(index) + ".json");
        testsupport::WriteFile(
            file,
            std::string(R"({"name": "Bad", "nodes": [{"name": "N", "components": [)") + c.component + "]}]}");
        // The list is replaced on each round, which keeps the broken scene at index 1.
        rt.Scenes().SetBuildList({{"Good", dir / "good.json", nullptr}, {"Bad", file, nullptr}});
        try {
            rt.Scenes().LoadSceneImmediate(1, LoadSceneMode::Additive);
            ADD_FAILURE() << "accepted " << c.component;
        } catch (const ContentError& e) {
            const std::string what = e.what();
            // The message has to name the file as well as the place inside it, since a path such
            // as /nodes/0 could belong to any scene.
            EXPECT_NE(what.find(file), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
        ++index;
    }
}

TEST_F(RenderSystemTest, MaterialLibraryRefusesDuplicatesAndKeepsItsContentsOnAFault) {
    testsupport::TempDir dir;
    MaterialLibrary& library = rt.Service<MaterialLibrary>();
    testsupport::WriteFile(dir.Path() / "a.json",
                           R"({"materials": {"A": {}, "B": {"colors": {"_Color": "#ffffff"}}}})");
    library.LoadFile(dir / "a.json");
    EXPECT_EQ(library.Count(), 2u);
    // C is new and would be fine by itself, but B is already taken from a.json, so the whole file
    // must be refused.
    testsupport::WriteFile(dir.Path() / "b.json", R"({"materials": {"C": {}, "B": {}}})");
    try {
        library.LoadFile(dir / "b.json");
        ADD_FAILURE() << "duplicate accepted";
    } catch (const ContentError& e) {
        EXPECT_NE(
            std::string(e.what()).find("b.json: /materials/B: a material named \"B\" is already loaded"),
            std::string::npos)
            << e.what();
    }
    // Loading is all or nothing: C must not stay behind from a file that failed.
    EXPECT_FALSE(library.Has("C"));
    // Add reports a taken name by returning false, where LoadFile throws. The free name D shows
    // that the library still accepts entries after the failed load.
    EXPECT_FALSE(library.Add(std::make_shared<Material>("A")));
    EXPECT_TRUE(library.Add(std::make_shared<Material>("D")));
}

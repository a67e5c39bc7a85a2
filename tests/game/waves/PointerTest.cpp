// Attack pointers: where a pointer sits and how it turns for a spot on and off screen and behind
// the camera, its bob, and one pointer per marked node for as long as the node lives.
#include <gtest/gtest.h>

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiNodes.h"
#include "engine/ui/UiSystem.h"
#include "game/GameComponents.h"
#include "game/gameplay/waves/Pointer.h"
#include "game/gameplay/waves/PointerArrow.h"
#include "game/gameplay/waves/PointerSystem.h"
#include "tests/game/entities/factories/ContentField.h"

namespace wavetest {
namespace {

using engine::Vector3;

class Pointers : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::Reset();  // 1080 x 1920
        contenttest::RegisterAllComponents();
        // At the origin, looking down +z, upright.
        auto& camera = scene.CreateNode("Camera").AddComponent<engine::Camera>();
        camera.SetMain(true);
        camera.SetFieldOfView(60);
        rt.Step(1.0f / 60);
    }
    void TearDown() override { engine::Screen::Reset(); }

    // A pointer with the default margins of 100 and no bob, on a target at `at`.
    Gameplay::Pointer& PointerAt(Vector3 at, float bobHeight = 0) {
        engine::Node& target = scene.CreateNode("Target");
        target.SetPosition(at);
        auto& pointer = scene.CreateNode("Pointer").AddComponent<Gameplay::Pointer>();
        pointer._height = bobHeight;
        pointer.HideSpriteWhenInBounds = true;
        pointer.Init(target, engine::Camera::Main(), {1080, 1920, 1});
        return pointer;
    }

    contenttest::ContentRootScope content{contenttest::RealContent()};
    engine::Runtime rt;
    engine::Scene& scene = rt.Scenes().CreateScene("Overlay");
};

TEST_F(Pointers, PositionAndTurnOnAndOffScreenAndBehindTheCamera) {
    struct Case {
        const char* name;
        Vector3 target;  // the marked spot is 3 units above it
        float x, y, angle, alpha;
    };
    const Case cases[] = {
        {"centre", {0, -3, 10}, 540, 960, 0, 0},
        {"left", {-50, -3, 10}, 100, 960, -90, 1},
        {"right", {50, -3, 10}, 980, 960, 90, 1},
        {"top", {0, 50, 10}, 540, 1820, -180, 1},
        {"bottom", {0, -60, 10}, 540, 0, 0, 1},
        {"top right", {50, 50, 10}, 980, 1820, 135, 1},
        {"bottom right", {50, -60, 10}, 980, 0, 45, 1},
        {"top left", {-50, 50, 10}, 100, 1820, -135, 1},
        {"bottom left", {-50, -60, 10}, 100, 0, -45, 1},
        // Behind the camera the projection is mirrored and then negated: straight behind lands
        // beyond the bottom-left corner, behind and high beyond the top-left one.
        {"behind", {0, -3, -10}, 100, 0, -45, 1},
        {"behind and above", {0, 30, -10}, 100, 1820, -135, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gameplay::Pointer& pointer = PointerAt(c.target);
        rt.Step(1.0f / 60);
        EXPECT_NEAR(pointer.ScreenPosition().x, c.x, 0.5f);
        EXPECT_NEAR(pointer.ScreenPosition().y, c.y, 0.5f);
        EXPECT_FLOAT_EQ(pointer.Angle(), c.angle);
        EXPECT_FLOAT_EQ(pointer.PictureAlpha(), c.alpha);
        EXPECT_NEAR(pointer.GetNode().LocalPosition().x, c.x, 0.5f) << "the node is placed there";
        engine::Destroy(pointer.GetNode());
    }
}

TEST_F(Pointers, TheBobPeaksAtItsHeightOnceEverySevenSecondsAlongThePointersUp) {
    Gameplay::Pointer& centre = PointerAt({0, -3, 10}, 200);
    Gameplay::Pointer& left = PointerAt({-50, -3, 10}, 200);
    float highest = 0;
    std::vector<int> peaks;
    for (int frame = 1; frame <= 15 * 60; ++frame) {
        rt.Step(1.0f / 60);
        const float up = centre.ScreenPosition().y - 960;
        highest = std::max(highest, up);
        if (up > 199.9f) peaks.push_back(frame);
        // Turned -90 degrees at the left edge, its up points into the screen.
        EXPECT_NEAR(left.ScreenPosition().x - 100, up, 0.01f);
    }
    EXPECT_NEAR(highest, 200, 0.01f);
    EXPECT_EQ(peaks, (std::vector<int>{60, 480, 900}));
}

TEST_F(Pointers, OnePointerPerNodeUntilItIsUnmarkedOrItsNodeIsGone) {
    auto& system = scene.CreateNode("Pointers").AddComponent<Gameplay::PointerSystem>();
    system._template = "ui/Pointer";
    rt.Step(1.0f / 60);
    engine::Node& gate = scene.CreateNode("Gate");
    engine::Node& ford = scene.CreateNode("Ford");

    Gameplay::Pointer& first = system.Mark(gate);
    EXPECT_EQ(&system.Mark(gate), &first);
    EXPECT_EQ(first.Target(), &gate);
    system.Mark(ford);
    EXPECT_EQ(system.Count(), 2u);

    engine::Ref<Gameplay::Pointer> gatePointer = &first;
    system.Unmark(gate);
    system.Unmark(gate);  // no longer marked: nothing
    rt.Step(1.0f / 60);
    EXPECT_FALSE(gatePointer) << "unmarking destroys the pointer";
    EXPECT_EQ(system.Count(), 1u);

    // Its level unloaded while still marked: the entry and its pointer go.
    engine::Ref<Gameplay::Pointer> fordPointer = system.Find(ford);
    engine::Destroy(ford);
    rt.Step(1.0f / 60);
    rt.Step(1.0f / 60);
    EXPECT_EQ(system.Count(), 0u);
    EXPECT_FALSE(fordPointer);
}

// On the overlay: the arrow's rectangle is centred on the pointer and drawn turned towards the spot.
TEST_F(Pointers, OnTheOverlayTheArrowSitsOnThePointerAndPointsAtTheSpot) {
    engine::Canvas& overlay = engine::AddCanvasNode(scene, "Overlay");
    engine::RectTransform& layer = engine::AddUiNode(overlay.GetNode(), "Pointers", {0, 0}, {1, 1});
    layer.SetSizeDelta({0, 0});
    auto& system = layer.GetNode().AddComponent<Gameplay::PointerSystem>();
    system._template = "ui/Pointer";
    system._pointersParent = &layer.GetNode();
    engine::Node& gate = scene.CreateNode("Gate");
    gate.SetPosition({-50, -3, 10});  // far to the left
    Gameplay::Pointer& pointer = system.Mark(gate);
    rt.Run(3);
    engine::UiSystem::Find()->BuildFrame();  // what the renderer asks for each drawn frame
    auto* arrow = pointer.GetNode().GetComponentInChildren<Gameplay::PointerArrow>();
    ASSERT_NE(arrow, nullptr);
    const engine::Rect r = arrow->GetNode().GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.x + r.width / 2, pointer.ScreenPosition().x, 1.0f);
    EXPECT_NEAR(r.y + r.height / 2, pointer.ScreenPosition().y, 1.0f);
    EXPECT_NEAR(pointer.ScreenPosition().x, pointer._widthLimit, 1.0f + pointer._height);
    EXPECT_FLOAT_EQ(arrow->DrawnAngle(), -180) << "the right-pointing arrow turned to point left";
}

}  // namespace
}  // namespace wavetest

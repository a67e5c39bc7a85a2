#pragma once
// A runtime with one scene and the UI, and the pointer driven frame by frame the way the input
// phase drives it (poll, then the UI resolves it).
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiNodes.h"
#include "engine/ui/UiSystem.h"

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        engine::Screen::Reset();
        engine::Input::State().Reset();
    }
    ~UiFixture() override { engine::Screen::Reset(); }

    // An element with a flat image at a rectangle in reference units (bottom-left corner, size).
    engine::RectTransform& Box(engine::Node& parent, std::string name, float x, float y, float w, float h) {
        engine::RectTransform& r = engine::AddUiNode(parent, std::move(name), {0, 0}, {0, 0});
        r.SetPivot({0, 0});
        r.SetAnchoredPosition({x, y});
        r.SetSizeDelta({w, h});
        r.GetNode().AddComponent<engine::Image>();
        return r;
    }

    void Feed(engine::PointerEventType type, engine::Vector2 p) {
        engine::Input::State().BeginFrame();
        engine::Input::State().Feed({type, p});
        ui().ProcessPointer();
    }
    void Press(engine::Vector2 p) { Feed(engine::PointerEventType::Down, p); }
    void Move(engine::Vector2 p) { Feed(engine::PointerEventType::Move, p); }
    void Release(engine::Vector2 p) { Feed(engine::PointerEventType::Up, p); }
    void Tap(engine::Vector2 p) { Press(p), Release(p); }

    engine::UiSystem& ui() { return rt.Service<engine::UiSystem>(); }

    engine::Runtime rt;
    engine::Scene& scene = rt.Scenes().CreateScene("Ui");
    engine::Canvas& canvas = engine::AddCanvasNode(scene, "Canvas");
};

// The UI's per-frame cost headless: laying out and hit-testing 500 elements as the input phase does
// (goal <= 0.05 ms), and building the draw lists of a full game screen (goal <= 0.3 ms), with the
// heap allocations per frame in the steady state (goal 0).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/SteadyFrames.h"
#include "engine/input/Input.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HighlightOverlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNodes.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

// Passes the one anchor as both corners, so the element is pinned to a point of its parent and its
// size delta is its whole size. Elements that stretch call AddUiNode directly, as the tutorial's
// Dim does.
RectTransform& Element(Node& parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size) {
    RectTransform& r = AddUiNode(parent, name, anchor, anchor);
    r.SetAnchoredPosition(position);
    r.SetSizeDelta(size);
    return r;
}

// The image goes on the rect's own node, so one node is both the layout box and the picture. The
// returned reference lets callers chain further settings such as SetFillAmount.
Image& AddImage(RectTransform& r, const char* sprite, Color c, ImageType type = ImageType::Simple) {
    Image& i = r.GetNode().AddComponent<Image>();
    i.SetSprite(sprite);
    i.SetColor(c);
    i.SetType(type);
    return i;
}

Text& AddText(RectTransform& r, const char* text, float size) {
    Text& t = r.GetNode().AddComponent<Text>();
    t.SetText(text);
    t.SetFontSize(size);
    return t;
}

// Moves the pointer to the next point of a path over the screen, as the input phase would.
void MovePointer(int frame) {
    // This is the shared input state that the UI reads, so a call here has to come before the
    // ProcessPointer it is meant for. BeginFrame comes before Feed so that the move belongs to the
    // new frame.
    PointerState& p = Input::State();
    p.BeginFrame();
    // Runs from 0 to 96/97 and then wraps. Frame 0 is at (0, 1920), frame 48 near (534, 970),
    // frame 96 near (1069, 20), and frame 97 is back at the start.
    const float t = static_cast<float>(frame % 97) / 97.0f;
    p.Feed({PointerEventType::Move, {1080 * t, 1920 * (1 - t)}});
}

// 50 windows of 10 elements each (panel, title, icon, 3 buttons with labels, a bar).
void BM_UiLayoutAndHitTest500(benchmark::State& state) {
    Runtime rt;
    Scene& scene = rt.Scenes().CreateScene("Bench");
    Canvas& canvas = AddCanvasNode(scene, "Canvas");
    int elements = 0;
    for (int w = 0; w < 50; ++w) {
        // Five columns and ten rows, centred on x: window 7 is column 2, row 1, so it sits at (0,
        // -670). The division w / 5 has to stay an integer one, or the rows would slant. Steps of
        // 216 by 190 around 200 by 180 panels leave gaps of 16 and 10.
        const Vector2 at{static_cast<float>(w % 5) * 216 - 432, static_cast<float>(w / 5) * 190 - 860};
        RectTransform& panel = Element(canvas.GetNode(), "Panel", {0.5f, 0.5f}, at, {200, 180});
        panel.GetNode().AddComponent<CanvasGroup>();
        AddImage(panel, "panel", {0.2f, 0.3f, 0.4f, 1}, ImageType::Sliced);
        AddText(Element(panel.GetNode(), "Title", {0.5f, 1}, {0, -20}, {180, 30}), "Title", 24);
        AddImage(Element(panel.GetNode(), "Icon", {0, 1}, {30, -60}, {40, 40}), "coin", Color::White());
        // The buttons sit at x 35, 100 and 165; being 60 wide, they leave 5 between neighbours.
        for (int b = 0; b < 3; ++b) {
            RectTransform& button =
                Element(panel.GetNode(), "Button", {0, 0}, {35.0f + b * 65, 30}, {60, 40});
            AddImage(button, "button", Color::White(), ImageType::Sliced);
            button.GetNode().AddComponent<Button>();
            AddText(Element(button.GetNode(), "Label", {0.5f, 0.5f}, {}, {60, 40}), "OK", 20);
            elements += 2;
        }
        AddImage(Element(panel.GetNode(), "Bar", {0.5f, 0.5f}, {0, 10}, {160, 12}), "white", Color::Red(),
                 ImageType::Filled);
        // Panel, title, icon and bar make 4, and three buttons with their labels make 6, so a
        // window has 10 elements and the 50 windows 500.
        elements += 4;
    }
    UiSystem& ui = rt.Service<UiSystem>();
    // The comma puts both calls in the loop body. 200 frames cover the 97-step path twice, so
    // every pointer position has been processed once before allocations are counted.
    for (int i = 0; i < 200; ++i) MovePointer(i), ui.ProcessPointer();  // warm-up
    int frame = 0;
    benchsupport::RunSteadyFrames(state, [&] {
        MovePointer(frame++);
        ui.ProcessPointer();
    });
    // Taken from the UI system's own statistics, not from the local tally, so it shows what was
    // really processed.
    state.counters["elements"] = static_cast<double>(ui.FrameStats().elements);
    benchmark::DoNotOptimize(elements);
}
// Reported in microseconds, so the 0.05 ms goal reads as 50.
BENCHMARK(BM_UiLayoutAndHitTest500)->Unit(benchmark::kMicrosecond);

// The same 500 elements with one window switched on or off every frame: the element arrays are
// rebuilt each time (windows opening and closing), still without allocating.
void BM_UiRebuildEveryFrame500(benchmark::State& state) {
    Runtime rt;
    Scene& scene = rt.Scenes().CreateScene("Bench");
    // A separate canvas for the toggled node, which keeps the 500 elements below active and
    // unchanged while the node switches.
    Canvas& back = AddCanvasNode(scene, "Back", -1);
    Canvas& canvas = AddCanvasNode(scene, "Canvas");
    // Each panel brings nine items, so 50 times 10 gives the 500 elements. All panels share the
    // same position, as no offset is given.
    for (int i = 0; i < 50; ++i) {
        RectTransform& panel = Element(canvas.GetNode(), "Panel", {0.5f, 0.5f}, {}, {200, 180});
        AddImage(panel, "panel", Color::White(), ImageType::Sliced);
        for (int k = 0; k < 9; ++k)
            AddImage(Element(panel.GetNode(), "Item", {0, 0}, {k * 20.0f, 10}, {18, 18}), "coin",
                     Color::White());
    }
    Node& toggled = Element(back.GetNode(), "Toggled", {0.5f, 0.5f}, {}, {100, 100}).GetNode();
    UiSystem& ui = rt.Service<UiSystem>();
    int frame = 0;
    // Even frames switch the node on and odd ones off. The warm-up ends on 49, which is off, so
    // the first measured frame, 0, is a real change too.
    for (int i = 0; i < 50; ++i) toggled.SetActive(i % 2 == 0), MovePointer(i), ui.ProcessPointer();
    benchsupport::RunSteadyFrames(state, [&] {
        // Has to use frame before the next line increments it, and has to run before
        // ProcessPointer so that this frame's UI work sees the change.
        toggled.SetActive(frame % 2 == 0);
        MovePointer(frame++);
        ui.ProcessPointer();
    });
}
BENCHMARK(BM_UiRebuildEveryFrame500)->Unit(benchmark::kMicrosecond);

// What the game shows at once in a battle with the tutorial on: the HUD (money, energy bar, wave
// progress, pause), a hand of five card views, the tutorial's highlight with its hand and text, and
// a window fading in above.
void BM_UiDrawFullScreen(benchmark::State& state) {
    Runtime rt;
    Scene& scene = rt.Scenes().CreateScene("Bench");
    Canvas& hud = AddCanvasNode(scene, "Hud", 0);
    Node& h = hud.GetNode();
    RectTransform& top = Element(h, "Top", {0.5f, 1}, {0, -80}, {1040, 140});
    AddImage(top, "panel", {0, 0, 0, 0.4f}, ImageType::Sliced);
    AddImage(Element(top.GetNode(), "Coin", {0, 0.5f}, {70, 0}, {90, 90}), "coin", Color::White());
    AddText(Element(top.GetNode(), "Money", {0, 0.5f}, {240, 0}, {200, 90}), "12 345", 56);
    RectTransform& waves = Element(top.GetNode(), "Waves", {0.5f, 0.5f}, {60, 0}, {420, 40});
    AddImage(waves, "panel_small", {0.1f, 0.1f, 0.1f, 1}, ImageType::Sliced);
    // AddImage returns the new image, so the fill amount is set on the bar in the same expression.
    AddImage(Element(waves.GetNode(), "Fill", {0.5f, 0.5f}, {}, {400, 28}), "white", {0.9f, 0.3f, 0.2f, 1},
             ImageType::Filled)
        .SetFillAmount(0.6f);
    // Markers sit at 40, 120, 200, 280 and 360 from the left edge of the 420 wide bar.
    for (int i = 0; i < 5; ++i)
        AddImage(Element(waves.GetNode(), "Marker", {0, 0.5f}, {40.0f + i * 80, 0}, {36, 36}), "helmet",
                 Color::White());
    RectTransform& pause = Element(top.GetNode(), "Pause", {1, 0.5f}, {-70, 0}, {100, 100});
    AddImage(pause, "pause", Color::White());
    pause.GetNode().AddComponent<Button>();

    RectTransform& energy = Element(h, "Energy", {0.5f, 0}, {0, 430}, {900, 50});
    AddImage(energy, "panel_small", {0.1f, 0.1f, 0.1f, 0.8f}, ImageType::Sliced);
    AddImage(Element(energy.GetNode(), "Fill", {0.5f, 0.5f}, {}, {880, 36}), "white", {0.2f, 0.7f, 1, 1},
             ImageType::Filled)
        .SetFillAmount(0.4f);
    AddImage(Element(energy.GetNode(), "Bolt", {0, 0.5f}, {0, 0}, {70, 70}), "energy", Color::White());
    AddText(Element(energy.GetNode(), "Amount", {0.5f, 0.5f}, {}, {200, 50}), "4 / 10", 36);

    // Indexed by the card loop below, so the list needs at least as many names as there are cards.
    const char* icons[] = {"sword", "bow", "spear", "fence", "mortar"};
    for (int i = 0; i < 5; ++i) {
        // Subtracting 2 centres the hand: the cards sit at x -410, -205, 0, 205 and 410, and with
        // a width of 190 they leave 15 between them.
        RectTransform& card = Element(h, "Card", {0.5f, 0}, {(i - 2) * 205.0f, 200}, {190, 260});
        AddImage(card, "shadow", {0, 0, 0, 0.5f}, ImageType::Sliced);
        AddImage(Element(card.GetNode(), "Face", {0.5f, 0.5f}, {}, {180, 250}), "panel",
                 {0.95f, 0.9f, 0.8f, 1}, ImageType::Sliced);
        card.GetNode().AddComponent<Button>();
        AddImage(Element(card.GetNode(), "Icon", {0.5f, 0.5f}, {0, 20}, {130, 130}), icons[i],
                 Color::White());
        AddImage(Element(card.GetNode(), "CostBack", {0, 1}, {30, -30}, {60, 60}), "circle",
                 {0.2f, 0.5f, 1, 1});
        AddText(Element(card.GetNode(), "Cost", {0, 1}, {30, -30}, {60, 60}), "3", 40);
        AddText(Element(card.GetNode(), "Name", {0.5f, 0}, {0, 30}, {170, 40}), "Archers", 30);
    }

    Canvas& tutorial = AddCanvasNode(scene, "Tutorial", 20);
    // Anchored to opposite corners of the canvas, so with a size delta of zero the overlay covers
    // exactly the whole canvas, whatever its size.
    RectTransform& dim = AddUiNode(tutorial.GetNode(), "Dim", {0, 0}, {1, 1});
    dim.SetSizeDelta({0, 0});
    HighlightOverlay& hole = dim.GetNode().AddComponent<HighlightOverlay>();
    hole.SetHole({300, 150, 220, 300});
    AddImage(Element(tutorial.GetNode(), "Hand", {0.5f, 0}, {-120, 300}, {160, 160}), "hand", Color::White());
    Text& tip = AddText(Element(tutorial.GetNode(), "Tip", {0.5f, 0.5f}, {0, 200}, {800, 200}),
                        "Tap a card, then draw on the battlefield to place your units along the line.", 44);
    tip.SetWrap(true);

    Canvas& windows = AddCanvasNode(scene, "Windows", 10);
    RectTransform& panel = Element(windows.GetNode(), "Window", {0.5f, 0.5f}, {}, {900, 700});
    // A fixed alpha holds the window partway through its fade, so each measured frame builds the
    // same picture.
    panel.GetNode().AddComponent<CanvasGroup>().SetAlpha(0.8f);
    AddImage(panel, "panel", {0.15f, 0.2f, 0.3f, 1}, ImageType::Sliced);
    AddText(Element(panel.GetNode(), "Title", {0.5f, 1}, {0, -70}, {800, 100}), "Victory!", 80).SetBold(true);
    // Three stars at x -170, 0 and 170; the first two are filled and the last is empty.
    for (int i = 0; i < 3; ++i)
        AddImage(Element(panel.GetNode(), "Star", {0.5f, 0.5f}, {(i - 1) * 170.0f, 60}, {150, 150}),
                 i < 2 ? "star" : "star_empty", Color::White());
    RectTransform& next = Element(panel.GetNode(), "Continue", {0.5f, 0}, {0, 110}, {480, 140});
    AddImage(next, "button", {0.3f, 0.75f, 0.3f, 1}, ImageType::Sliced);
    next.GetNode().AddComponent<Button>();
    AddText(Element(next.GetNode(), "Label", {0.5f, 0.5f}, {}, {480, 140}), "Continue", 56);

    UiSystem& ui = rt.Service<UiSystem>();
    for (int i = 0; i < 50; ++i) ui.BuildFrame();  // warm-up: draw lists reach their size
    // Only BuildFrame is timed here, with no pointer processing. Passing drawData to DoNotOptimize
    // keeps the result in use.
    benchsupport::RunSteadyFrames(state, [&] { benchmark::DoNotOptimize(ui.BuildFrame().drawData); });
    // These figures describe the last frame built, which stands for all of them because nothing on
    // the screen changes between iterations.
    state.counters["elements"] = static_cast<double>(ui.FrameStats().elements);
    state.counters["vertices"] = static_cast<double>(ui.FrameStats().vertices);
}
BENCHMARK(BM_UiDrawFullScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/HighlightOverlay.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

class UiPointerTest : public UiFixture {
protected:
    // Records every pointer event of an element as "Name:kind".
    void Watch(RectTransform& r) {
        const std::string name = r.GetNode().Name();
        r.OnPointerEnter().AddListener(
            [this, name](const UiPointerEvent&) { log.push_back(name + ":enter"); });
        r.OnPointerExit().AddListener([this, name](const UiPointerEvent&) { log.push_back(name + ":exit"); });
        r.OnPointerDown().AddListener([this, name](const UiPointerEvent&) { log.push_back(name + ":down"); });
        r.OnPointerUp().AddListener([this, name](const UiPointerEvent&) { log.push_back(name + ":up"); });
        r.OnPointerClick().AddListener(
            [this, name](const UiPointerEvent&) { log.push_back(name + ":click"); });
    }
    std::string Name(RectTransform* r) { return r ? r->GetNode().Name() : "none"; }
    std::vector<std::string> log;
};

}  // namespace

// Overlapping elements, canvases in sort order, groups and filters: the pointer finds the topmost
// element that takes touches.
TEST_F(UiPointerTest, TopmostElementThatTakesTouchesIsHit) {
    Canvas& top = AddCanvasNode(scene, "Top", 5);
    Canvas& bottom = AddCanvasNode(scene, "Bottom", -5);  // enabled later, drawn first
    Box(bottom.GetNode(), "Floor", 0, 0, 1080, 1920);
    Box(canvas.GetNode(), "Back", 0, 0, 600, 600);
    RectTransform& front = Box(canvas.GetNode(), "Front", 300, 300, 600, 600);  // later sibling: above Back
    // Children are placed from their parent's corner (300, 300).
    Box(front.GetNode(), "Child", 50, 50, 100, 100);  // child: above its parent
    RectTransform& label = AddUiNode(front.GetNode(), "Label", {0, 0}, {0, 0});
    label.SetPivot({0, 0});
    label.SetAnchoredPosition({200, 200});
    label.SetSizeDelta({100, 100});
    label.GetNode().AddComponent<Text>().SetText("not a target");
    RectTransform& ignored = Box(front.GetNode(), "Ignored", -200, 200, 100, 100);
    ignored.SetFilter(TouchFilter::Ignore);
    RectTransform& ghost = Box(canvas.GetNode(), "Ghost", 0, 1000, 500, 500);
    ghost.GetNode().AddComponent<CanvasGroup>().SetBlocksTouches(false);
    Box(top.GetNode(), "Modal", 700, 1200, 300, 300);
    RectTransform& overlay = AddUiNode(top.GetNode(), "Overlay", {0, 0}, {1, 1});
    overlay.SetSizeDelta({0, 0});
    HighlightOverlay& hole = overlay.GetNode().AddComponent<HighlightOverlay>();
    hole.SetHole({0, 1700, 200, 200});
    overlay.GetNode().SetActive(false);

    struct Case {
        Vector2 point;
        const char* expected;
    } cases[] = {
        {{100, 100}, "Back"},   {{400, 400}, "Child"},  {{350, 350}, "Child"},
        {{320, 320}, "Front"},  {{550, 550}, "Front"},  // under the text label: texts take no touches
        {{150, 550}, "Back"},                           // under an ignored element
        {{100, 1100}, "Floor"},  // the group lets touches fall through to the lower canvas
        {{800, 1300}, "Modal"}, {{1000, 100}, "Floor"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Name(ui().Raycast(c.point)), c.expected) << c.point.x << "," << c.point.y;

    // A highlight takes everything but its hole.
    overlay.GetNode().SetActive(true);
    EXPECT_EQ(Name(ui().Raycast({100, 100})), "Overlay");
    EXPECT_EQ(Name(ui().Raycast({800, 1300})), "Overlay");
    EXPECT_EQ(Name(ui().Raycast({100, 1800})), "Floor");
    top.SetEnabled(false);
    EXPECT_EQ(Name(ui().Raycast({800, 1300})), "Floor");
    // A filter changed later is seen by the next hit test.
    ignored.SetFilter(TouchFilter::Auto);
    EXPECT_EQ(Name(ui().Raycast({150, 550})), "Ignored");
}

TEST_F(UiPointerTest, ClickOnlyWhenDownAndUpLandOnTheSameElement) {
    RectTransform& a = Box(canvas.GetNode(), "A", 0, 0, 100, 100);
    RectTransform& b = Box(canvas.GetNode(), "B", 200, 0, 100, 100);
    Watch(a);
    Watch(b);
    const Vector2 pa{50, 50}, pb{250, 50}, nowhere{600, 600};

    struct Step {
        PointerEventType type;
        Vector2 at;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> expected;
    } cases[] = {
        {"tap",
         {{PointerEventType::Down, pa}, {PointerEventType::Up, pa}},
         {"A:enter", "A:down", "A:up", "A:click"}},
        {"slide off",
         {{PointerEventType::Down, pa}, {PointerEventType::Move, pb}, {PointerEventType::Up, pb}},
         {"A:enter", "A:down", "A:exit", "B:enter", "A:up"}},
        {"slide off and back",
         {{PointerEventType::Down, pa},
          {PointerEventType::Move, pb},
          {PointerEventType::Move, pa},
          {PointerEventType::Up, pa}},
         {"A:enter", "A:down", "A:exit", "B:enter", "B:exit", "A:enter", "A:up", "A:click"}},
        {"pressed elsewhere",
         {{PointerEventType::Down, nowhere}, {PointerEventType::Move, pa}, {PointerEventType::Up, pa}},
         {"A:enter"}},
    };
    for (const Case& c : cases) {
        Move(nowhere);
        log.clear();
        for (const Step& s : c.steps) Feed(s.type, s.at);
        Move(nowhere);  // leave, so every case starts outside
        if (!log.empty() && log.back().ends_with(":exit")) log.pop_back();
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

// The rule "UI before gameplay", through the real frame: the input phase polls, the UI resolves
// the pointer, and a component's Update (gameplay) sees only what the UI left it.
TEST_F(UiPointerTest, PressesTheUiTakesNeverReachGameplay) {
    struct Gameplay final : Component {
        std::vector<std::string>* seen = nullptr;
        void Update() override {
            if (Input::GetGameplayPointerDown()) seen->push_back("down");
            if (Input::GetGameplayPointerUp()) seen->push_back("up");
            if (Input::GetPointerHeld() && !Input::GetGameplayPointerHeld()) seen->push_back("ui-held");
        }
    };
    std::vector<std::string> seen;
    scene.CreateNode("Gameplay").AddComponent<Gameplay>().seen = &seen;

    RectTransform& button = Box(canvas.GetNode(), "Button", 0, 0, 300, 300);
    int clicks = 0;
    button.GetNode().AddComponent<Button>().OnClick().AddListener([&] { ++clicks; });
    RectTransform& zone = Box(canvas.GetNode(), "DrawingZone", 0, 400, 1080, 1000);
    zone.SetFilter(TouchFilter::Pass);
    Watch(zone);

    // One entry per frame: a tap on the button, a stroke that starts in the zone and slides over the
    // button, a press on nothing at all.
    struct Frames final : IInputSource {
        std::vector<std::vector<PointerEvent>> frames;
        std::size_t next = 0;
        void Poll(const InputClock&, IPointerSink& sink) override {
            if (next < frames.size())
                for (const PointerEvent& e : frames[next]) sink.Feed(e);
            ++next;
        }
    };
    using T = PointerEventType;
    auto source = std::make_unique<Frames>();
    source->frames = {{{T::Down, {100, 100}}},
                      {},
                      {{T::Up, {100, 100}}},
                      {},
                      {{T::Down, {500, 800}}},
                      {{T::Move, {100, 100}}},
                      {{T::Up, {100, 100}}},
                      {},
                      {{T::Down, {1000, 1800}}},
                      {{T::Up, {1000, 1800}}},
                      {}};
    rt.Service<InputSystem>().SetSource(std::move(source));
    ui();  // the UI exists from the first frame, as in the game
    for (int i = 0; i < 11; ++i) rt.Step(1.0f / 60);

    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"ui-held", "ui-held", "down", "up", "down", "up"}));
    EXPECT_EQ(log, (std::vector<std::string>{"DrawingZone:enter", "DrawingZone:down", "DrawingZone:exit",
                                             "DrawingZone:up"}));
}

TEST_F(UiPointerTest, NonInteractableAndNonBlockingGroups) {
    RectTransform& window = Box(canvas.GetNode(), "Window", 0, 0, 1080, 1920);
    window.GetNode().GetComponent<Image>()->SetRaycastTarget(false);
    CanvasGroup& group = window.GetNode().AddComponent<CanvasGroup>();
    RectTransform& rect = Box(window.GetNode(), "Ok", 100, 100, 200, 200);
    Button& ok = rect.GetNode().AddComponent<Button>();
    int clicks = 0;
    ok.OnClick().AddListener([&] { ++clicks; });

    struct Case {
        bool interactable, blocks, buttonInteractable;
        int clicks;
        bool taken;
    } cases[] = {
        {true, true, true, 1, true},
        {false, true, true, 0, true},  // still takes the press: gameplay must not draw under a window
        {true, true, false, 0, true},
        {true, false, true, 0, false},  // not blocking: as if it were not there
    };
    for (const Case& c : cases) {
        group.SetInteractable(c.interactable);
        group.SetBlocksTouches(c.blocks);
        ok.SetInteractable(c.buttonInteractable);
        clicks = 0;
        Press({150, 150});
        EXPECT_EQ(Input::IsPointerTakenByUi(), c.taken);
        EXPECT_EQ(Input::State().GameplayDown(), !c.taken);
        Release({150, 150});
        EXPECT_EQ(clicks, c.clicks) << c.interactable << c.blocks << c.buttonInteractable;
        EXPECT_EQ(ok.IsInteractable(), c.interactable && c.buttonInteractable);
    }
}

TEST_F(UiPointerTest, PointerOverAnElementIncludesItsChildren) {
    RectTransform& panel = Box(canvas.GetNode(), "Panel", 0, 0, 500, 500);
    RectTransform& child = Box(panel.GetNode(), "Child", 100, 100, 100, 100);
    RectTransform& zone = Box(canvas.GetNode(), "Zone", 600, 0, 400, 400);
    zone.SetFilter(TouchFilter::Pass);
    Move({150, 150});
    EXPECT_TRUE(ui().IsPointerOver(panel));
    EXPECT_TRUE(ui().IsPointerOver(child));
    EXPECT_TRUE(ui().IsPointerOverUi());
    Move({50, 50});
    EXPECT_TRUE(ui().IsPointerOver(panel));
    EXPECT_FALSE(ui().IsPointerOver(child));
    Move({700, 100});
    EXPECT_TRUE(ui().IsPointerOver(zone));
    EXPECT_FALSE(ui().IsPointerOverUi());  // a pass-through zone is not "UI" for gameplay
    Move({1050, 1900});
    EXPECT_FALSE(ui().IsPointerOver(panel));
    EXPECT_EQ(ui().HoveredElement(), nullptr);
}

TEST_F(UiPointerTest, DropdownEntriesAndValueChanges) {
    RectTransform& field = Box(canvas.GetNode(), "Levels", 100, 1000, 400, 100);
    Dropdown& levels = field.GetNode().AddComponent<Dropdown>();
    RectTransform& below = Box(canvas.GetNode(), "Below", 0, 0, 1080, 900);
    Watch(below);
    std::vector<int> changes;
    levels.OnValueChanged().AddListener([&](int v) { changes.push_back(v); });

    levels.AddOptions({"stale"});
    levels.ClearOptions();
    EXPECT_TRUE(levels.Options().empty());
    EXPECT_EQ(levels.Value(), 0);
    levels.AddOptions({"Level 1", "Level 2"});
    levels.AddOption("Level 3");
    ASSERT_EQ(levels.Options().size(), 3u);

    Tap({300, 1050});
    ASSERT_TRUE(levels.IsExpanded());
    const Rect list = levels.ListRect();
    EXPECT_NEAR(list.height, 3 * 80, 1e-3f);
    EXPECT_LE(list.y + list.height, 1000.01f);  // opens below the field
    // The third entry, from the top.
    const Vector2 third{300, list.y + 40};
    EXPECT_EQ(levels.EntryAt(third), 2);
    log.clear();
    Tap(third);
    EXPECT_FALSE(levels.IsExpanded());
    EXPECT_EQ(levels.Value(), 2);
    EXPECT_EQ(changes, std::vector<int>{2});
    EXPECT_TRUE(log.empty()) << log.front();  // the list lies above: nothing below saw the pointer

    // A press outside the open list only closes it; choosing the same entry raises nothing.
    Tap({300, 1050});
    log.clear();
    Press({800, 200});
    EXPECT_TRUE(Input::IsPointerTakenByUi());
    Release({800, 200});
    EXPECT_FALSE(levels.IsExpanded());
    EXPECT_EQ(std::count(log.begin(), log.end(), "Below:click"), 0);
    levels.SetValue(2);
    levels.SetValue(99);  // clamped to the last entry: unchanged
    levels.SetValue(0);
    EXPECT_EQ(changes, (std::vector<int>{2, 0}));
}

// Short-lived widgets: a listener that belongs to a destroyed object is never called, and a click
// that destroys its own button at once ends safely.
TEST_F(UiPointerTest, ListenersEndWithTheirOwnerAndButtonsMayDieInTheirClick) {
    RectTransform& rect = Box(canvas.GetNode(), "Ok", 0, 0, 200, 200);
    Button& ok = rect.GetNode().AddComponent<Button>();
    Node& window = scene.CreateNode("Window");
    int windowCalls = 0, plainCalls = 0;
    ok.OnClick().AddListener(window, [&] { ++windowCalls; });
    ok.OnClick().AddListener([&] { ++plainCalls; });
    Tap({100, 100});
    DestroyImmediate(window);
    Tap({100, 100});
    EXPECT_EQ(windowCalls, 1);
    EXPECT_EQ(plainCalls, 2);
    EXPECT_EQ(ok.OnClick().ListenerCount(), 1u);

    int after = 0;
    ok.OnClick().AddListener([&] { DestroyImmediate(rect.GetNode()); });
    ok.OnClick().AddListener([&] { ++after; });
    Tap({100, 100});
    EXPECT_EQ(after, 0);
    EXPECT_EQ(ui().Raycast({100, 100}), nullptr);
    Tap({100, 100});  // nothing left to reach
}

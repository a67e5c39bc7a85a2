// The developer panel on the real level flow: the pickers list and load levels and save the
// chosen index, the frame-rate switch, hide-all and the corner that brings the windows back.
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Time.h"
#include "game/devtools/DevLoadLevelButton.h"
#include "game/devtools/DevPanelButton.h"
#include "game/devtools/DevPanelWindow.h"
#include "game/devtools/FpsCounter.h"
#include "game/devtools/FpsCounterDevOption.h"
#include "game/devtools/HideAllUIButton.h"
#include "game/devtools/LevelDropDownList.h"
#include "game/devtools/LoadLevelDevOption.h"
#include "game/progression/Statistics.h"
#include "tests/game/levelflow/LevelFlowFixture.h"

namespace {

using levelflow::LevelFlowFixture;

// Plain pointers to components owned by their nodes; they are good only as long as the fixture's
// scene keeps those nodes.
struct Panel {
    DevPanelWindow* window;
    LoadLevelDevOption* levels;
    FpsCounterDevOption* fps;
    LevelDropDownList* list;
    DevLoadLevelButton* load;
    HideAllUIButton* hideAll;
    FpsCounter* counter;
};

// The panel as the game scene holds it: options first, then the window that collects them.
Panel MakePanel(LevelFlowFixture& f) {
    engine::Scene& scene = *f.UI().GetNode().GetScene();
    Panel p{};
    p.counter = &scene.CreateNode("Fps").AddComponent<FpsCounter>();
    engine::Node& root = scene.CreateNode("DevPanelButton");
    // Held inactive while it is put together, so its components wake at SetActive(true) below,
    // when the flags are set, the list is linked to its button and the options are there to be
    // collected.
    root.SetActive(false);
    root.AddComponent<DevPanelButton>()._isEnable = true;
    engine::Node& panel = root.CreateChild("DevPanel");
    p.levels = &panel.CreateChild("Levels").AddComponent<LoadLevelDevOption>();
    p.levels->_needToHideDevPanel = true;
    p.fps = &panel.CreateChild("Fps").AddComponent<FpsCounterDevOption>();
    engine::Node& second = panel.CreateChild("Templates");
    p.load = &second.AddComponent<DevLoadLevelButton>();
    p.list = &second.AddComponent<LevelDropDownList>();
    p.list->_devLoadLevelButton = p.load;
    p.hideAll = &panel.CreateChild("HideAll").AddComponent<HideAllUIButton>();
    p.window = &panel.AddComponent<DevPanelWindow>();
    root.SetActive(true);
    f.Frames(1);
    return p;
}

void Press(LevelFlowFixture& f, engine::Vector2 at) {
    auto script = std::make_unique<engine::ScriptedInputSource>();
    // Script frames are absolute, so they are offset from the current count. At count 10 the press
    // is in frame 11 and the release in 12, and the three frames stepped below run through 13,
    // past both.
    double frame = static_cast<double>(engine::Time::FrameCount());
    script->Down(frame + 1, at);
    script->Up(frame + 2, at);
    f.Runtime().Service<engine::InputSystem>().SetSource(std::move(script));
    f.Frames(3);
}

TEST(DevPanel, ThePickersLoadTheChosenLevelAndSaveItsOwnIndex) {
    LevelFlowFixture f({.levels = 3, .randomizer = false});
    f.WaitForLoad();
    Panel p = MakePanel(f);
    EXPECT_FALSE(p.window->IsVisible()) << "a new panel starts hidden";
    // The level, frame-rate and hide-all options count; the list and load button under "Templates"
    // do not.
    EXPECT_EQ(p.window->Options().size(), 3u);
    EXPECT_EQ(p.levels->Entries(), (std::vector<std::string>{"Level 0", "Level 1", "Level 2"}));
    EXPECT_EQ(p.list->Entries(), p.levels->Entries());

    p.window->GetNode().Parent()->GetComponent<DevPanelButton>()->Click();
    EXPECT_TRUE(p.window->IsVisible());
    // Entries are counted from zero, so index 2 is "Level 2" and loads L2. The randomizer is off,
    // which keeps the level name tied to the index.
    p.levels->UpdateDropdown(2);
    p.levels->LoadLevel();
    EXPECT_FALSE(p.window->IsVisible()) << "this option hides the panel when it acts";
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 2);
    f.WaitForLoad();
    EXPECT_EQ(f.CurrentLevelName(), "L2");

    // The choice reaches the button through the _devLoadLevelButton link set in MakePanel, so
    // Click() takes no index.
    p.list->InitButton(1);
    p.load->Click();
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 1) << "the chosen level, not the one after it";
    f.WaitForLoad();
    EXPECT_EQ(f.CurrentLevelName(), "L1");
}

TEST(DevPanel, TheFpsSwitchNeverClosesThePanelAndHideAllWaitsForTheCorner) {
    LevelFlowFixture f({.levels = 2, .randomizer = false});
    f.WaitForLoad();
    Panel p = MakePanel(f);
    p.window->EnableWindow();
    EXPECT_EQ(p.fps->ToggleText(), "Show FPS") << "the counter is off by default";
    p.fps->ToggleVisibility();
    EXPECT_EQ(p.fps->ToggleText(), "Hide FPS");
    EXPECT_TRUE(p.counter->IsShow());
    // The switch is also stored, as 1 for shown, and not just applied to the counter.
    EXPECT_EQ(f.Store().GetInt(FpsCounter::ShowFpsCounterKey), 1);
    EXPECT_TRUE(p.window->IsVisible());

    p.hideAll->Click();
    EXPECT_FALSE(f.UI().windowsActive);
    EXPECT_FALSE(p.window->IsVisible());
    const float w = static_cast<float>(engine::Screen::Width()),
                h = static_cast<float>(engine::Screen::Height());
    // Side of the corner square, a fifth of the shorter screen side: a 1080 x 1920 screen gives
    // 216, and the press that counts lands 108 in from both edges.
    const float s = std::min(w, h) / 5;
    Press(f, {w / 2, h / 2});
    // Inside the square's range in x but not in y: both have to fit, so this press must do
    // nothing.
    Press(f, {w - s / 2, h / 2});
    EXPECT_FALSE(f.UI().windowsActive) << "presses outside the corner square are ignored";
    Press(f, {w - s / 2, h - s / 2});
    EXPECT_TRUE(f.UI().windowsActive);
    EXPECT_FALSE(p.window->IsVisible()) << "the panel stays hidden until opened again";
}

TEST(DevPanel, ADisabledButtonHidesItselfAndHasNoPanel) {
    LevelFlowFixture f({.levels = 1, .randomizer = false});
    f.WaitForLoad();
    engine::Node& root = f.UI().GetNode().GetScene()->CreateNode("DevPanelButton");
    // _isEnable keeps its default here. On waking, the button switches its own node off and
    // reports no panel, even though a child with a DevPanelWindow exists.
    root.SetActive(false);
    auto& button = root.AddComponent<DevPanelButton>();
    root.CreateChild("DevPanel").AddComponent<DevPanelWindow>();
    root.SetActive(true);
    EXPECT_FALSE(root.ActiveSelf());
    EXPECT_EQ(button.Panel(), nullptr);
}

}  // namespace

// The window on a private X server, driven by SDL events pushed as the system would send them.
#include "engine/platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/platform/WindowInputSource.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/TimeScaleOwner.h"
#include "tests/support/VirtualDisplay.h"

namespace engine {
namespace {

struct Collected final : IPointerSink {
    std::vector<PointerEvent> events;
    void Feed(const PointerEvent& e) override { events.push_back(e); }
};

// Gives each test a new Runtime and a 200 by 400 window on the virtual display. A test pushes SDL
// events, lets PollEvents turn them into pointer input or window state, and reads the pointer
// events back with Drain.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here also keeps the test body from running, which matters because window_ would
        // still be null.
        if (!display_.Running()) GTEST_SKIP() << display_.Why();
        // Must come before the window is created, since that is when SDL needs to find the
        // display.
        display_.UseForThisProcess();
        runtime_ = std::make_unique<Runtime>();
        WindowSettings settings;
        settings.size = {200, 400};
        settings.vsync = false;
        window_ = std::make_unique<Window>(settings);
        window_->PollEvents(pointer_);  // the window's own start-up events
        // Throws away whatever start-up produced, so a test sees only the events it pushed.
        Drain();
    }
    void TearDown() override {
        // The window goes before the runtime it was created under. Both resets do nothing when
        // SetUp skipped, and display_ outlives them because members are destroyed after TearDown.
        window_.reset();
        runtime_.reset();
    }
    void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        // SDL_PushEvent returns 1 when the event was queued, 0 when it was filtered out and a
        // negative number on error. A failed assert leaves only this helper, not the calling test.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        // SDL_Event is a union, so a motion event gets its position through its own member.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        }
        Push(e);
    }
    void WindowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        // Read from window_ at each call, so the event still addresses the right window after a
        // test has replaced it.
        e.window.windowID = SDL_GetWindowID(window_->Handle());
        Push(e);
    }
    std::vector<PointerEvent> Drain() {
        Collected sink;
        pointer_.Poll({}, sink);
        return sink.events;
    }

    testsupport::VirtualDisplay display_;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<Window> window_;
    WindowInputSource pointer_;
};

// SDL measures y from the top and the engine from the bottom, so in a window 400 high y = 20
// becomes 380. Finger positions are fractions of the window: 0.5 of 200 gives x = 100, and 0.25 of
// 400 is 100 from the top, so y = 300.
TEST_F(WindowTest, MouseAndFingersBecomeOnePointerInPixelsFromTheBottomLeft) {
    EXPECT_EQ(Screen::Size(), (ScreenSize{200, 400}));
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Mouse(SDL_MOUSEMOTION, 30, 40);
    Mouse(SDL_MOUSEBUTTONUP, 30, 40);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 5;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    Push(finger);
    finger.tfinger.fingerId = 6;  // a second finger does not press again
    Push(finger);
    // Lifting finger 5, the one that pressed, ends the press even though finger 6 is still down.
    finger.type = SDL_FINGERUP;
    finger.tfinger.fingerId = 5;
    Push(finger);
    window_->PollEvents(pointer_);
    const std::vector<PointerEvent> expected{{PointerEventType::Down, {10, 380}},
                                             {PointerEventType::Move, {30, 360}},
                                             {PointerEventType::Up, {30, 360}},
                                             {PointerEventType::Down, {100, 300}},
                                             {PointerEventType::Up, {100, 300}}};
    EXPECT_EQ(Drain(), expected);
}

TEST_F(WindowTest, FocusAndMinimisingHoldGameTimeAndAPressEndsThere) {
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 50);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    window_->PollEvents(pointer_);
    EXPECT_TRUE(window_->Paused());
    // The pause acts through the "focus" entry of TimeScaleOwner, and the overall time scale
    // follows it to 0.
    EXPECT_EQ(TimeScaleOwner::Get("focus"), 0.0f);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    const auto events = Drain();
    // No button release was pushed, so the second event is an Up produced by losing focus.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].type, PointerEventType::Up) << "no stroke stays held while away";

    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // Focus is back but the window is minimised within the same poll, so minimising alone must
    // keep the game paused. Only the restore below clears the last reason and returns the scale to
    // 1.
    WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    window_->PollEvents(pointer_);
    EXPECT_TRUE(window_->Paused());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    WindowEvent(SDL_WINDOWEVENT_RESTORED);
    window_->PollEvents(pointer_);
    EXPECT_FALSE(window_->Paused());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(WindowTest, EscapeAndTheCloseButtonAskToQuit) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    // F11 goes first to show that a key press as such does not ask to quit.
    key.key.keysym.sym = SDLK_F11;
    Push(key);
    window_->PollEvents(pointer_);
    EXPECT_FALSE(window_->QuitRequested());
    key.key.keysym.sym = SDLK_ESCAPE;
    Push(key);
    window_->PollEvents(pointer_);
    EXPECT_TRUE(window_->QuitRequested());

    WindowSettings settings;
    settings.size = {90, 160};
    settings.vsync = false;
    // The first window already reports a quit request, so the close button needs a new one. The
    // new window is built before the assignment destroys the old, so both exist for a moment.
    window_ = std::make_unique<Window>(settings);
    WindowEvent(SDL_WINDOWEVENT_CLOSE);
    window_->PollEvents(pointer_);
    EXPECT_TRUE(window_->QuitRequested());
}

// The developer console types through ImGui: keys and text reach the UI's context.
TEST_F(WindowTest, KeysAndTextReachTheCurrentImGuiContext) {
    // ImGui makes a new context current when there is none, and it has to exist before PollEvents
    // delivers the input.
    ImGuiContext* context = ImGui::CreateContext();
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "ok");
    Push(text);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
    key.key.keysym.sym = SDLK_BACKSPACE;
    Push(key);
    window_->PollEvents(pointer_);
    ImGuiIO& io = ImGui::GetIO();
    // The text "ok" is queued as two separate characters; the assert guards the indexing below.
    ASSERT_EQ(io.InputQueueCharacters.Size, 2);
    EXPECT_EQ(io.InputQueueCharacters[0], 'o');
    // KeyMap translates ImGui's key name into the index used by KeysDown.
    EXPECT_TRUE(io.KeysDown[io.KeyMap[ImGuiKey_Backspace]]);
    EXPECT_FALSE(window_->QuitRequested());
    ImGui::DestroyContext(context);
}

TEST(WindowSize, PortraitNineBySixteenAtMostOfTheDisplayHeight) {
    // The height is 85% of the display's and the width is 9/16 of that, rounded down: 1080 gives
    // 918, and 918 * 9 / 16 = 516.375 becomes 516.
    EXPECT_EQ(Window::PortraitSize(1080), (ScreenSize{516, 918}));
    EXPECT_EQ(Window::PortraitSize(2160), (ScreenSize{1032, 1836}));
    // A display height of 0 still gives a usable size, 9 by 16.
    EXPECT_EQ(Window::PortraitSize(0), (ScreenSize{9, 16}));
}

}  // namespace
}  // namespace engine

#pragma once
// The desktop window and its OpenGL 3.3 core context (SDL2). Portrait 9:16 by default, sized to
// about 85% of the display's height; resizable; high-DPI aware, so the drawable (what the GL
// viewport and Screen use) can be larger than the window's own size in points.
//
//   Window window = ...;                  // throws WindowError when there is no display / no GL
//   while (!window.QuitRequested()) { window.PollEvents(pointer); ...draw...; window.Swap(); }
//
// PollEvents keeps Screen at the drawable size, feeds the pointer source, forwards keys and text
// to the UI's ImGui context (when one exists), toggles fullscreen on F11, asks to quit on Esc or
// the close button, and holds game time at 0 (TimeScaleOwner "focus") while the window is
// unfocused or minimised.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/input/Screen.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class WindowInputSource;

// Opening failed: no display, or no OpenGL 3.3 core. what() is a message for the player.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowSettings {
    std::string title = "Shelterline";
    // Drawable size to ask for (a screenshot's size); {0, 0}: the portrait default for the display.
    ScreenSize size;
    bool vsync = true;
};

class Window {
public:
    explicit Window(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The portrait 9:16 size that fits `fraction` of a display `displayHeight` points high.
    static ScreenSize PortraitSize(int displayHeight, float fraction = 0.85f);

    // Handles every pending event; see the header comment.
    void PollEvents(WindowInputSource& pointer);
    // Shows the frame drawn since the last Swap.
    void Swap();

    bool QuitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }
    // Unfocused or minimised: game time is held and drawing can be skipped.
    bool Paused() const { return !focused_ || minimized_; }
    bool Minimized() const { return minimized_; }
    bool IsFullscreen() const;
    void ToggleFullscreen();
    // Resizes the window (points); the drawable follows on the next PollEvents.
    void Resize(int width, int height);

    // Drawable size in pixels now (0 x 0 while minimised on some systems).
    ScreenSize DrawableSize() const;
    // Window size in points.
    ScreenSize PointSize() const;
    SDL_Window* Handle() const { return window_; }

private:
    void Handle(const SDL_Event& event, WindowInputSource& pointer);
    void SyncScreen();
    void SetFocusPause(bool paused);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool quitRequested_ = false;
    bool focused_ = true;
    bool minimized_ = false;
    bool pausedTime_ = false;
    // The finger that drives the pointer; other fingers are ignored until it lifts.
    long long primaryFinger_ = 0;
    bool fingerDown_ = false;
};

}  // namespace engine

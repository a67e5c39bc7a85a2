#pragma once
// The windowed frame loop: events -> one runtime frame (real frame time, or fixed 1/60 s when
// taking a screenshot so the picture repeats) -> swap -> wait for the target frame rate. Logs how
// long the first drawn frame took from the program's start.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/input/Screen.h"

namespace engine {
class Runtime;
class Window;
class WindowInputSource;
class GlRenderBackend;
}  // namespace engine

class DesktopLoop {
public:
    struct Settings {
        int frames = -1;         // -1: until the player quits
        std::string screenshot;  // written after the last frame when set
        std::chrono::steady_clock::time_point started;
        // False: the input system keeps the source it has (the autoplayer), and the window's mouse
        // is read but ignored, so a hand on the mouse cannot fight the built-in player.
        bool mouse = true;
        // Called after every frame; true ends the loop (an autoplay run that has played its levels).
        std::function<bool()> afterFrame;
    };

    // Installs the GL backend and the window's pointer into `runtime`'s services.
    DesktopLoop(engine::Runtime& runtime, engine::Window& window, Settings settings);
    ~DesktopLoop();

    // Returns the exit code: 0, or 2 when the screenshot could not be written.
    int Run();

private:
    bool WriteScreenshot(engine::ScreenSize size) const;

    engine::Runtime& runtime_;
    engine::Window& window_;
    Settings settings_;
    engine::GlRenderBackend* backend_ = nullptr;    // owned by the render system
    engine::WindowInputSource* pointer_ = nullptr;  // owned by the input system, or by ignoredMouse_
    std::unique_ptr<engine::WindowInputSource> ignoredMouse_;
};

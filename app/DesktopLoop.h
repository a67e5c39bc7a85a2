#pragma once
// The windowed frame loop: events -> one runtime frame (real frame time, or fixed 1/60 s when
// taking a screenshot so the picture repeats) -> swap -> wait for the target frame rate. Logs how
// long the first drawn frame took from the program's start.
#include <chrono>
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
    };

    // Installs the GL backend and the window's pointer into `runtime`'s services.
    DesktopLoop(engine::Runtime& runtime, engine::Window& window, Settings settings);

    // Returns the exit code: 0, or 2 when the screenshot could not be written.
    int Run();

private:
    bool WriteScreenshot(engine::ScreenSize size) const;

    engine::Runtime& runtime_;
    engine::Window& window_;
    Settings settings_;
    engine::GlRenderBackend* backend_ = nullptr;    // owned by the render system
    engine::WindowInputSource* pointer_ = nullptr;  // owned by the input system
};

/*
 * Drives the runtime from a real window, one pass of the loop per frame. The constructor hands the
 * GL backend and, if the mouse is wanted, the pointer source to the runtime's services, keeping
 * raw pointers to both. Run then polls into that pointer, steps the runtime, and uses the backend
 * to read the picture back on the last frame. A set screenshot path switches the run to fixed time
 * steps and no waiting.
 */
#include "app/DesktopLoop.h"

#include "app/StopRequest.h"

#include <stb_image_write.h>

#include <algorithm>
#include <iostream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowInputSource.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "game/publisher/ApplicationFocus.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFixedFrame = 1.0f / 60.0f;
constexpr float kLongestFrame = 0.25f;  // after a stall (a drag of the window) time jumps at most this
constexpr int kMinimisedFrameRate = 10;

}  // namespace

DesktopLoop::DesktopLoop(engine::Runtime& runtime, engine::Window& window, Settings settings)
    : runtime_(runtime), window_(window), settings_(std::move(settings)) {
    // The raw pointer is taken before the move hands the backend over; WriteScreenshot reads
    // pixels through it later. The pointer source below follows the same pattern.
    auto backend = std::make_unique<engine::GlRenderBackend>();
    backend_ = backend.get();
    runtime_.Service<engine::RenderSystem>().SetBackend(std::move(backend));
    auto pointer = std::make_unique<engine::WindowInputSource>();
    pointer_ = pointer.get();
    // Run polls into pointer_ on each pass, so the source needs an owner even when the input
    // system does not take it.
    if (settings_.mouse)
        runtime_.Service<engine::InputSystem>().SetSource(std::move(pointer));
    else
        ignoredMouse_ = std::move(pointer);
}

// Defined here because the header only forward-declares WindowInputSource, and unique_ptr needs
// the full type to delete it.
DesktopLoop::~DesktopLoop() = default;

int DesktopLoop::Run() {
    const bool fixed = !settings_.screenshot.empty();
    Clock::time_point last = Clock::now();
    for (int frame = 0; settings_.frames < 0 || frame < settings_.frames; ++frame) {
        const Clock::time_point frameStart = Clock::now();
        window_.PollEvents(*pointer_);
        if (window_.QuitRequested() || StopRequest::Signal()) break;
        // The kit times sessions and flushes its queue when the game goes to the background.
        Publisher::ApplicationFocus::Report(window_.Paused());

        // Measured from frame start to frame start, so the swap and the sleep of the previous pass
        // count as game time.
        const float real = std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        runtime_.Step(fixed ? kFixedFrame : std::clamp(real, 0.0f, kLongestFrame));

        // With frames = 3 the passes are 0, 1 and 2, and 2 + 1 == 3 marks the last.
        const bool lastFrame = (settings_.frames >= 0 && frame + 1 == settings_.frames) ||
                               (settings_.afterFrame && settings_.afterFrame());
        // Read before Swap, which leaves the back buffer's contents undefined.
        if (lastFrame && fixed && !WriteScreenshot(engine::Screen::Size())) return 2;
        window_.Swap();
        if (frame == 0)
            engine::Log::Message(
                "First frame drawn {} ms after start",
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - settings_.started)
                    .count());

        // Vsync paces where the display allows; the target frame rate caps it (and paces alone
        // where there is no vsync). Minimised, the game idles.
        int fps = window_.Minimized() ? kMinimisedFrameRate : engine::Time::TargetFrameRate();
        if (fixed) fps = -1;
        // The deadline counts from the frame's start: at 60 fps it is 16666 µs later, so 10 ms of
        // work leaves about 6.7 ms of sleep, and a frame that overran does not wait.
        if (fps > 0) std::this_thread::sleep_until(frameStart + std::chrono::microseconds(1'000'000 / fps));
        if (lastFrame) break;
    }
    return 0;
}

bool DesktopLoop::WriteScreenshot(engine::ScreenSize size) const {
    const std::vector<std::uint8_t> pixels = backend_->ReadPixels(size);
    // The window's alpha is whatever blending left there: a screenshot is opaque.
    std::vector<std::uint8_t> opaque = pixels;
    // Four bytes per pixel with alpha last: indices 3, 7, 11 and so on.
    for (std::size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    if (size.width < 1 || size.height < 1 ||
        !stbi_write_png(settings_.screenshot.c_str(), size.width, size.height, 4, opaque.data(),
                        size.width * 4)) {
        std::cerr << "shelterline: could not write the screenshot " << settings_.screenshot << "\n";
        return false;
    }
    engine::Log::Message("Screenshot {}x{} written to {}", size.width, size.height, settings_.screenshot);
    return true;
}

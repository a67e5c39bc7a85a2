/*
 * Sets up display, application and window in that order, and leaves the last two unset when the
 * display is not running, so callers test Running() first. InstallBackend hands the GL backend to
 * the current Runtime, which must exist by then, and Capture needs that call before it.
 */
#include "tests/game/drawing/ScreenWindow.h"

#include <stb_image_write.h>

#include <cstdlib>

#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Runtime.h"

namespace drawingtest {

ScreenWindow::ScreenWindow(engine::ScreenSize size) {
    if (!display_.Running()) return;
    display_.UseForThisProcess();
    engine::ApplicationSettings app;
    app.dataFolder = dir_.Path();
    app.linkOpener = "";
    application_.emplace(app);
    engine::Application::SetCurrent(&*application_);
    engine::WindowSettings settings;
    settings.size = size;
    settings.vsync = false;
    window_ = std::make_unique<engine::Window>(settings);
}

// The window goes first, while the application and display it was made under still exist.
ScreenWindow::~ScreenWindow() {
    window_.reset();
    if (application_) engine::Application::SetCurrent(nullptr);
}

void ScreenWindow::InstallBackend() {
    auto backend = std::make_unique<engine::GlRenderBackend>();
    // Kept as a plain pointer before the move; the render system becomes the owner.
    gl_ = backend.get();
    engine::Runtime::Current().Service<engine::RenderSystem>().SetBackend(std::move(backend));
}

std::vector<std::uint8_t> ScreenWindow::Capture(const std::string& name) {
    const engine::ScreenSize s = engine::Screen::Size();
    std::vector<std::uint8_t> pixels = gl_->ReadPixels(s);
    // Swapped only after the read, since a swap leaves the back buffer undefined.
    window_->Swap();
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    const char* shots = std::getenv("SHELTERLINE_TEST_SHOTS");
    const std::filesystem::path out = (shots ? std::filesystem::path(shots) : dir_.Path()) / (name + ".png");
    if (!stbi_write_png(out.c_str(), s.width, s.height, 4, pixels.data(), s.width * 4)) return {};
    return pixels;
}

}  // namespace drawingtest

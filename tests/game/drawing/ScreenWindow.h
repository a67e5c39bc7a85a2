#pragma once
// A real window on a private X server for tests that look at the game's pixels: the application,
// the window and the GL backend, and a capture that is also written as a PNG (into
// SHELTERLINE_TEST_SHOTS when set, else a temporary folder) so a person can look at it.
// Declare it before the game's fixture: the window must outlive what draws into it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/Window.h"
#include "tests/support/TempDir.h"
#include "tests/support/VirtualDisplay.h"

namespace engine {
class GlRenderBackend;
}

namespace drawingtest {

class ScreenWindow {
public:
    explicit ScreenWindow(engine::ScreenSize size = {360, 640});
    ~ScreenWindow();

    bool Running() const { return display_.Running(); }
    std::string Why() const { return display_.Why(); }

    // Draws the running game through the GL backend from now on.
    void InstallBackend();
    // The frame drawn last (RGBA, opaque, bottom row first), written to `name`.png; empty when the
    // PNG could not be written.
    std::vector<std::uint8_t> Capture(const std::string& name);

private:
    testsupport::VirtualDisplay display_;
    testsupport::TempDir dir_;
    std::optional<engine::Application> application_;
    std::unique_ptr<engine::Window> window_;
    engine::GlRenderBackend* gl_ = nullptr;
};

}  // namespace drawingtest

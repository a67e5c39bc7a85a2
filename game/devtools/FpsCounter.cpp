/*
 * Counts frames over windows of at least half a second and draws the resulting rate while
 * `_isShow` is set. Update keeps measuring while the display is hidden, so a recent figure is
 * there when it is shown.
 */
#include "game/devtools/FpsCounter.h"

#include <imgui.h>

#include <cmath>

#include "engine/runtime/Time.h"
#include "engine/storage/KeyValueStore.h"
#include "game/devtools/ImmediateGui.h"

void FpsCounter::SetActiveFpsCounter(bool value) {
    engine::KeyValueStore::Current().SetInt(ShowFpsCounterKey, value ? 1 : 0);
    _isShow = value;
}

void FpsCounter::Update() {
    // Unscaled time keeps the figure right while the game is paused or sped up.
    window_ += engine::Time::UnscaledDeltaTime();
    ++frames_;
    if (window_ >= 0.5f) {
        // For example, 31 frames in 0.51 s give 60.8, shown as 61. The divisor is at least 0.5
        // here.
        fps_ = static_cast<int>(std::lround(frames_ / window_));
        window_ = 0;
        frames_ = 0;
    }
}

void FpsCounter::Awake() {
    DevTools::AddImmediateGui(*this, [this] { Draw(); });
}

void FpsCounter::Draw() {
    if (!_isShow) return;
    ImGui::SetNextWindowPos({8, 8});
    ImGui::SetNextWindowBgAlpha(0.5f);
    ImGui::Begin("##fps", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoFocusOnAppearing);
    ImGui::Text("FPS %d", fps_);
    ImGui::End();
}

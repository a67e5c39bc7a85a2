/*
 * Shows or hides the frame-rate overlay from the panel through one button whose caption names the
 * next action. Init finds the counter and copies its state, and must run before Draw, as the
 * caption is empty until then.
 */
#include "game/devtools/FpsCounterDevOption.h"

#include <imgui.h>

#include "engine/runtime/Runtime.h"

void FpsCounterDevOption::Init() {
    _fpsCounter = engine::Runtime::Current().Scenes().FindFirstObjectOfType<FpsCounter>();
    if (FpsCounter* counter = _fpsCounter.Get()) _isVisibleFpsCounter = counter->IsShow();
    RefreshToggleText();
}

void FpsCounterDevOption::RefreshToggleText() {
    _toggleText = _isVisibleFpsCounter ? "Hide FPS" : "Show FPS";
}

void FpsCounterDevOption::ToggleVisibility() {
    FpsCounter* counter = _fpsCounter.Get();
    // Without a counter the flag and the caption stay as they were.
    if (!counter) return;
    _isVisibleFpsCounter = !_isVisibleFpsCounter;
    counter->SetActiveFpsCounter(_isVisibleFpsCounter);
    RefreshToggleText();
}

void FpsCounterDevOption::Draw() {
    if (ImGui::Button(_toggleText.c_str())) ToggleVisibility();
}

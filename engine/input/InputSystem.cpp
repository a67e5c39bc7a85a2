/*
 * Runs the input phase: Poll opens a new frame on the pointer and keyboard, then the source hands
 * its events back through Feed. Poll sets clock_ before that, because Feed stamps recorded events
 * with its frame.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"
#include "engine/runtime/Time.h"

namespace engine {

InputSystem::InputSystem() : runtime_(&Runtime::Current()) {
    Input::State().Reset();
    Keyboard::Reset();
    hook_ = runtime_->AddHook(FramePhase::Input, [this] { Poll(); });
}

InputSystem::~InputSystem() {
    runtime_->RemoveHook(hook_);
}

void InputSystem::StartRecording() {
    // Starting again discards the earlier recording.
    recording_.emplace(ScriptClock::Frames);
    recording_->SetRecordedScreen(Screen::Size());
}

const ScriptedInputSource& InputSystem::Recording() const {
    static const ScriptedInputSource kEmpty;
    return recording_ ? *recording_ : kEmpty;
}

void InputSystem::Poll() {
    // Done before the source check, so a new frame begins even when there is no source.
    Input::State().BeginFrame();
    Keyboard::BeginFrame();
    if (!source_) return;
    clock_ = {Time::FrameCount(), Time::UnscaledTime()};
    source_->Poll(clock_, *this);
}

void InputSystem::Feed(const PointerEvent& event) {
    // Recorded as the source gave it: replaying feeds the same raw events through the same rules.
    if (recording_) recording_->Add(static_cast<double>(clock_.frame), event);
    Input::State().Feed(event);
}

}  // namespace engine

#pragma once
// Feeds the pointer once per frame, at the input phase: starts the frame of Input::State() and
// polls the active source into it. Without a source the pointer just keeps its state. Can record
// every event it feeds, keyed by frame, so a run can be replayed exactly (--record / --replay).
//
//   auto& input = Runtime::Current().Service<InputSystem>();
//   input.SetSource(std::make_unique<ScriptedInputSource>(ScriptedInputSource::Load(file)));
#include <memory>
#include <optional>

#include "engine/input/IInputSource.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/runtime/Runtime.h"

namespace engine {

class InputSystem final : public RuntimeService, private IPointerSink {
public:
    static constexpr ServiceOrder kServiceOrder = ServiceOrder::Input;  // see Runtime.h
    // Hooks into the current runtime and releases the pointer, so every run starts untouched.
    InputSystem();
    ~InputSystem() override;

    // The source polled every frame (owned). Null: no input.
    void SetSource(std::unique_ptr<IInputSource> source) { source_ = std::move(source); }
    IInputSource* Source() const { return source_.get(); }

    // Recording keeps every event fed from now on, at the frame it was fed in.
    void StartRecording();
    bool IsRecording() const { return recording_.has_value(); }
    // The events recorded so far (empty script when not recording).
    const ScriptedInputSource& Recording() const;
    void StopRecording() { recording_.reset(); }

    // The input phase's work; the hook calls it, tests may too.
    void Poll();

private:
    void Feed(const PointerEvent& event) override;

    Runtime* runtime_;
    HookToken hook_ = 0;
    std::unique_ptr<IInputSource> source_;
    std::optional<ScriptedInputSource> recording_;
    InputClock clock_;
};

}  // namespace engine

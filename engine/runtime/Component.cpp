/*
 * Switches a component on and off and starts its routines. Enabling registers it with the current
 * runtime before OnEnable, disabling unregisters it before OnDisable, and routines run under the
 * component's id so they can be stopped together.
 */
#include "engine/runtime/Component.h"

#include "engine/core/Log.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/RoutineScheduler.h"
#include "engine/runtime/Runtime.h"

namespace engine {

Component::~Component() = default;

bool Component::IsActiveAndEnabled() const {
    return enabled_ && node_ && node_->ActiveInHierarchy() && !destroying_;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive node or during destruction only the flag changes.
    if (!node_ || !node_->ActiveInHierarchy() || destroying_) return;
    Runtime& rt = Runtime::Current();
    if (enabled) {
        // Set before OnEnable runs, so a SetEnabled(false) made inside it still gets its
        // OnDisable.
        enabledCalled_ = true;
        rt.RegisterBehaviour(*this);
        OnEnable();
    } else {
        rt.UnregisterBehaviour(*this);
        if (enabledCalled_) {
            enabledCalled_ = false;
            OnDisable();
        }
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // enabled_ is not tested: a disabled component on an active node can start routines.
    if (!node_ || !node_->ActiveInHierarchy() || destroying_) {
        // Starting a routine on an inactive object is a recoverable misuse: refuse it loudly.
        Log::Warning("Routine couldn't be started because the node '{}' is inactive",
                     node_ ? node_->Name() : std::string("?"));
        return {};
    }
    return Runtime::Current().Routines().Start(std::move(routine), Id());
}

void Component::StopRoutine(RoutineHandle handle) {
    Runtime::Current().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    Runtime::Current().Routines().StopAllOwnedBy(Id());
}

namespace {
// Parameters are taken by value because the coroutine frame must own the action across the wait.
Routine InvokeAfter(std::function<void()> action, float seconds) {
    co_await Wait::Seconds(seconds);
    action();
}
}  // namespace

RoutineHandle Component::Invoke(std::function<void()> action, float seconds) {
    return StartRoutine(InvokeAfter(std::move(action), seconds));
}

}  // namespace engine

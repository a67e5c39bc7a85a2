#pragma once
// For setters that tell someone of a change: writing the value a field already holds is no change,
// and must not look like one (UI code sets its elements every frame, often to what they hold).

namespace engine {

// Writes `value` into `field` when they differ; true when it did.
template <class T>
bool AssignIfChanged(T& field, const T& value) {
    if (field == value) return false;
    field = value;
    return true;
}

}  // namespace engine

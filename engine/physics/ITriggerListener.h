#pragma once
// Implemented by components that want to hear about colliders entering and leaving a trigger on
// their own node (detectors, destinations). Only the trigger's node is told: a body walking into a
// detector is not, so a detector sitting beside a body collider never mistakes the triggers it
// walks into for targets.
//
// Each overlap gives exactly one enter and, later, exactly one exit: when the other collider walks
// out, when either collider is disabled or destroyed, or when either node is deactivated while
// inside (then the exit arrives from inside that OnDisable/OnDestroy, while `other` still exists).
// Listeners on a node being destroyed hear nothing; disabled listeners still hear, so they can
// keep their lists true. Enters and the walking-out exits are delivered after each physics step,
// exits first, ordered by the trigger's creation and then the other collider's.
// `other` is valid for the call only; keep a Ref<Collider> to hold on to it.

namespace engine {

class Collider;

class ITriggerListener {
public:
    virtual ~ITriggerListener() = default;
    virtual void OnTriggerEnter(Collider& other) = 0;
    virtual void OnTriggerExit(Collider& other) = 0;
};

}  // namespace engine

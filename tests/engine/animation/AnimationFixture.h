/*
 * Builds a small animator controller as JSON and turns the signals a playback step sends into
 * readable text. A test may edit the JSON before loading it, then pass a Recorder made from the
 * loaded controller to Step. The Recorder looks up state indices and event hashes in that
 * controller and appends one string per known signal to its log. Take hands the log over and
 * empties it, so successive calls don't overlap.
 */
#pragma once
// Small controllers for the animation tests, and a sink that spells out what a step reported.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/animation/AnimatorPlayback.h"

namespace animtest {

// Idle (loop, 1 s: events A at 0, B at 0.3, C at 0.7), Attack (once, 1 s: Hit at 0.5, End at 1),
// Walk (loop, 0.5 s), Death (once, 2 s: OnAnimationFinished at 2).
inline nlohmann::json BaseController() {
    // Each call parses a new document, so a test may edit its copy freely. Tests reach into it by
    // position (states: Idle 0, Attack 1, Walk 2, Jump 3, Death 4), so reordering the arrays
    // breaks them. Walk plays at speed 2, so its 0.5 s clip passes in 0.25 s.
    return nlohmann::json::parse(R"({
      "parameters": [{"name": "IsAttacking", "type": "bool"},
                     {"name": "IsDead", "type": "bool"},
                     {"name": "MovementSpeed", "type": "float", "default": 0},
                     {"name": "Jump", "type": "trigger"}],
      "clips": [{"name": "Idle", "length": 1.0, "loop": true,
                 "events": [{"time": 0.7, "name": "C"}, {"time": 0.0, "name": "A"}, {"time": 0.3, "name": "B"}]},
                {"name": "Attack", "length": 1.0,
                 "events": [{"time": 0.5, "name": "Hit"}, {"time": 1.0, "name": "End"}]},
                {"name": "Walk", "length": 0.5, "loop": true, "events": [{"time": 0.1, "name": "Step"}]},
                {"name": "Jump", "length": 0.4},
                {"name": "Death", "length": 2.0, "events": [{"time": 2.0, "name": "OnAnimationFinished"}]}],
      "defaultState": "Idle",
      "states": [
        {"name": "Idle", "clip": "Idle",
         "transitions": [{"to": "Attack", "conditions": [{"parameter": "IsAttacking", "equals": true}]},
                         {"to": "Walk", "duration": 0.2,
                          "conditions": [{"parameter": "MovementSpeed", "greater": 0.1}]},
                         {"to": "Jump", "conditions": [{"parameter": "Jump"}]}]},
        {"name": "Attack", "clip": "Attack",
         "transitions": [{"to": "Idle", "exitTime": 1.0}]},
        {"name": "Walk", "clip": "Walk", "speed": 2,
         "transitions": [{"to": "Idle", "duration": 0.2,
                          "conditions": [{"parameter": "MovementSpeed", "less": 0.1}]}]},
        {"name": "Jump", "clip": "Jump", "transitions": [{"to": "Idle", "exitTime": 1.0}]},
        {"name": "Death", "clip": "Death"}
      ],
      "anyState": [{"to": "Death", "duration": 0.1, "conditions": [{"parameter": "IsDead", "equals": true}]}]
    })");
}

// Records "enter Idle", "exit Idle" and event names, in order.
class Recorder : public engine::IAnimatorSignalSink {
public:
    explicit Recorder(const engine::AnimatorController& c) : c_(c) {}
    void OnSignal(const engine::AnimatorSignal& s) override {
        const std::string& state = c_.States()[s.state].name;
        switch (s.kind) {
            case engine::AnimatorSignalKind::StateEnter:
                log.push_back("enter " + state);
                break;
            case engine::AnimatorSignalKind::StateExit:
                log.push_back("exit " + state);
                break;
            case engine::AnimatorSignalKind::Event:
                // A signal carries the event's hash, so the text comes from the controller's event
                // table. The first match is enough, and a hash not in the table logs nothing.
                for (const auto& e : c_.Events())
                    if (e.name == s.event) {
                        log.push_back(e.nameText);
                        break;
                    }
                break;
        }
    }
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    std::vector<std::string> log;

private:
    // Held by reference, so the controller must outlive the recorder.
    const engine::AnimatorController& c_;
};

}  // namespace animtest

#pragma once
// An animation controller as authored in content: parameters, clips with events, states and the
// transitions between them. Loaded once and shared (read-only) by every Animator that uses it; the
// per-animator state lives in AnimatorPlayback.
//
// File format (unknown fields, states, clips or parameters are ContentErrors naming file and path):
//   {
//     "parameters": [{"name": "IsAttacking", "type": "bool", "default": false},
//                    {"name": "MovementSpeed", "type": "float", "default": 0},
//                    {"name": "Hit", "type": "trigger"}],
//     "clips": [{"name": "Attack", "length": 1.0, "loop": false,
//                "events": [{"time": 0.45, "name": "OnAnimationHit"}],      // time in clip seconds
//                "tracks": [{"node": "Rig/Arm", "interpolation": "smooth",
//                            "rotation": [[0, 0, 0, 0], [0.45, -80, 0, 0], [1.0, 0, 0, 0]],
//                            "position": [[0, 0, 0, 0]], "scale": [[0, 1, 1, 1]]},
//                           {"node": ".", "alpha": [[0, 1], [1.0, 0.3]]}]}],
//     "defaultState": "Idle",
//     "states": [{"name": "Idle", "clip": "Idle", "speed": 1, "speedParameter": "MovementSpeed",
//                 "transitions": [{"to": "Attack", "duration": 0.1,
//                                  "conditions": [{"parameter": "IsAttacking", "equals": true}]},
//                                 {"to": "Idle", "exitTime": 1.0, "duration": 0.1}]}],
//     "anyState": [{"to": "Death", "duration": 0.1, "canTransitionToSelf": false,
//                   "conditions": [{"parameter": "IsDead", "equals": true}]}]
//   }
// Conditions: bool {"equals": true|false}; float {"greater": x} or {"less": x}; trigger: none.
// A transition fires when all its conditions hold and, if it has an exit time (normalized clip
// time since the state was entered: 1 = one full clip), once that time has been reached. Any-state
// transitions are checked before the current state's own, each list in file order.
//
// Tracks pose the animator's node and its descendants (a path of child names, "." for the node
// itself): keys are [clip time, x, y, z] (alpha: [time, a]) in ascending time; between keys the
// value moves linearly or eased ("smooth", the default), before the first and after the last it
// holds. Position is an offset from the node's own placement, rotation Euler degrees after its own
// rotation, scale a factor of its own scale, alpha a factor of every colour alpha below the node.
// A property that some clip animates and the playing clip does not rests at its neutral value
// (offset 0, factor 1), so every state leaves a well-defined pose behind.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/NameHash.h"
#include "engine/core/Vector3.h"

namespace engine {

class JsonView;

enum class AnimatorParameterType : std::uint8_t { Bool, Float, Trigger };

struct AnimatorParameter {
    std::string name;
    NameHash hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0;  // bools and triggers: 0 or 1
};

struct AnimationClipEvent {
    float time = 0;  // clip seconds, 0..length
    NameHash name = 0;
    std::string nameText;
};

enum class AnimatedProperty : std::uint8_t { Position, Rotation, Scale, Alpha };

// One property of one node that some clip of the controller animates.
struct AnimationChannel {
    std::string node;  // path below the animator's node; "." is the node itself
    AnimatedProperty property = AnimatedProperty::Position;
};

struct AnimationKey {
    float time = 0;  // clip seconds
    Vector3 value;   // alpha in x
};

struct AnimationCurve {
    std::uint32_t channel = 0;
    std::uint32_t firstKey = 0, keyCount = 0;  // range in Keys(), at least one key
    bool smooth = true;
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds at speed 1
    bool loop = false;
    std::uint32_t firstEvent = 0, eventCount = 0;  // range in Events(), sorted by time
    std::uint32_t firstCurve = 0, curveCount = 0;  // range in Curves()
};

enum class AnimatorConditionMode : std::uint8_t { IfTrue, IfFalse, Greater, Less, Trigger };

struct AnimatorCondition {
    std::uint32_t parameter = 0;
    AnimatorConditionMode mode = AnimatorConditionMode::IfTrue;
    float threshold = 0;
};

struct AnimatorTransition {
    std::uint32_t target = 0;
    float duration = 0;  // cross-fade seconds (scaled time); 0 switches at once
    float exitTime = 0;  // normalized; used when hasExitTime
    bool hasExitTime = false;
    bool canTransitionToSelf = false;  // any-state transitions only
    std::uint32_t firstCondition = 0, conditionCount = 0;
};

struct AnimatorStateDef {
    std::string name;
    NameHash nameHash = 0;      // HashName(name)
    NameHash fullPathHash = 0;  // HashName("Base Layer." + name): the one layer's path
    std::uint32_t clip = 0;
    float speed = 1;
    int speedParameter = -1;  // float parameter multiplying speed, or -1
    std::uint32_t firstTransition = 0, transitionCount = 0;
};

class AnimatorController {
public:
    // Throws ContentError naming `file` and the JSON path of the fault.
    static std::shared_ptr<const AnimatorController> LoadFile(const std::string& file);
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& json,
                                                              const std::string& file);
    static std::shared_ptr<const AnimatorController> FromJson(const JsonView& root);

    const std::string& File() const { return file_; }
    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    const std::vector<AnimationClip>& Clips() const { return clips_; }
    const std::vector<AnimationClipEvent>& Events() const { return events_; }
    const std::vector<AnimatorStateDef>& States() const { return states_; }
    const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }
    const std::vector<AnimatorCondition>& Conditions() const { return conditions_; }
    const std::vector<AnimationChannel>& Channels() const { return channels_; }
    const std::vector<AnimationCurve>& Curves() const { return curves_; }
    const std::vector<AnimationKey>& Keys() const { return keys_; }
    std::uint32_t DefaultState() const { return defaultState_; }
    std::uint32_t FirstAnyStateTransition() const { return firstAny_; }
    std::uint32_t AnyStateTransitionCount() const { return anyCount_; }

    // Index by hash, or -1. Linear: controllers hold a handful of entries.
    int FindParameter(NameHash hash) const;
    int FindState(NameHash hash) const;  // by short name or full path hash

private:
    AnimatorController() = default;
    std::string file_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<NameHash> parameterHashes_;
    std::vector<AnimationClip> clips_;
    std::vector<AnimationClipEvent> events_;
    std::vector<AnimatorStateDef> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<AnimatorCondition> conditions_;
    std::vector<AnimationChannel> channels_;
    std::vector<AnimationCurve> curves_;
    std::vector<AnimationKey> keys_;
    std::uint32_t defaultState_ = 0;
    std::uint32_t firstAny_ = 0, anyCount_ = 0;

    friend class AnimatorControllerReader;
};

}  // namespace engine

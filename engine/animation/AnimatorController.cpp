/*
 * Reads a controller's JSON into flat arrays that refer to each other by index. A clip owns a run
 * of events and a run of curves, a curve a run of keys, a state a run of transitions and a
 * transition a run of conditions; the start is the array's size before the children are read, the
 * count what they added. Read therefore works in a fixed order: parameters, clips, state names,
 * state bodies, any-state transitions, default state, since later parts look up earlier ones. A
 * failed check throws, and the unfinished controller is never returned.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <utility>

#include "engine/storage/JsonView.h"

namespace engine {

// Builds a controller from its JSON; every name is resolved here so playback never looks one up.
class AnimatorControllerReader {
public:
    explicit AnimatorControllerReader(AnimatorController& c) : c_(c) {}

    void Read(const JsonView& root) {
        root.RequireOnly({"parameters", "clips", "defaultState", "states", "anyState"});
        if (auto params = root.Optional("parameters"))
            for (const JsonView& p : params->Items()) ReadParameter(p);
        for (const JsonView& clip : root["clips"].Items()) ReadClip(clip);

        JsonView states = root["states"];
        // Index 0 is the default state when the file names none, so it has to exist.
        if (states.Size() == 0) states.Fail("a controller needs at least one state");
        // Names first, so transitions may point at states further down the file.
        for (const JsonView& s : states.Items()) DeclareState(s);
        // states_ has its final size by now, so the reference passed to ReadState stays valid, and
        // the file index is also the state's index.
        for (std::size_t i = 0; i < states.Size(); ++i) ReadState(states.At(i), c_.states_[i]);

        // Any-state transitions follow those of all states: with 2 and 1 transitions in two
        // states, firstAny_ is 3.
        c_.firstAny_ = static_cast<std::uint32_t>(c_.transitions_.size());
        if (auto any = root.Optional("anyState"))
            for (const JsonView& t : any->Items()) ReadTransition(t, true);
        c_.anyCount_ = static_cast<std::uint32_t>(c_.transitions_.size()) - c_.firstAny_;

        if (auto def = root.Optional("defaultState"))
            c_.defaultState_ = StateIndex(*def);
        else
            c_.defaultState_ = 0;
    }

private:
    void ReadParameter(const JsonView& p) {
        p.RequireOnly({"name", "type", "default"});
        AnimatorParameter param;
        param.name = p["name"].NonEmptyString();
        param.hash = HashName(param.name);
        // Compared by hash, so two different names with the same hash are refused too; a lookup by
        // hash could reach only the first.
        if (c_.FindParameter(param.hash) >= 0) p["name"].Fail("duplicate parameter \"" + param.name + "\"");
        // Enum gives the position in the list, so the list must keep the order of
        // AnimatorParameterType: "trigger" is 2.
        param.type = static_cast<AnimatorParameterType>(p["type"].Enum({"bool", "float", "trigger"}));
        if (auto d = p.Optional("default")) {
            if (param.type == AnimatorParameterType::Float)
                param.defaultValue = d->Float();
            else
                param.defaultValue = d->Bool() ? 1.0f : 0.0f;
        }
        // Both arrays grow together, because an index found in parameterHashes_ is used in
        // parameters_.
        c_.parameters_.push_back(param);
        c_.parameterHashes_.push_back(param.hash);
    }

    void ReadClip(const JsonView& j) {
        j.RequireOnly({"name", "length", "loop", "events", "tracks"});
        AnimationClip clip;
        clip.name = j["name"].NonEmptyString();
        for (const AnimationClip& other : c_.clips_)
            if (other.name == clip.name) j["name"].Fail("duplicate clip \"" + clip.name + "\"");
        // A floor on the length bounds the loops one frame can run through.
        clip.length = j["length"].Float(0.001f, 1e6f);
        clip.loop = j.Bool("loop", false);
        clip.firstEvent = static_cast<std::uint32_t>(c_.events_.size());
        if (auto events = j.Optional("events")) {
            for (const JsonView& e : events->Items()) {
                e.RequireOnly({"time", "name"});
                AnimationClipEvent ev;
                // The bound is why length is read before the events; an event exactly at the end
                // is accepted.
                ev.time = e["time"].Float(0.0f, clip.length);
                ev.nameText = e["name"].NonEmptyString();
                ev.name = HashName(ev.nameText);
                c_.events_.push_back(std::move(ev));
            }
        }
        // With 3 events from earlier clips and 2 read here, firstEvent is 3 and eventCount 2. The
        // sort then touches only entries 3 and 4, so the ranges of earlier clips stay as they are.
        clip.eventCount = static_cast<std::uint32_t>(c_.events_.size()) - clip.firstEvent;
        // Stable: events at the same time keep their file order.
        std::stable_sort(
            c_.events_.begin() + clip.firstEvent, c_.events_.end(),
            [](const AnimationClipEvent& a, const AnimationClipEvent& b) { return a.time < b.time; });
        clip.firstCurve = static_cast<std::uint32_t>(c_.curves_.size());
        if (auto tracks = j.Optional("tracks"))
            for (const JsonView& t : tracks->Items()) ReadTrack(t, clip);
        clip.curveCount = static_cast<std::uint32_t>(c_.curves_.size()) - clip.firstCurve;
        c_.clips_.push_back(std::move(clip));
    }

    // Adds one curve for each property the track animates. The clip is not in clips_ yet, but its
    // length and firstCurve must be set, since they bound the key times and the duplicate check.
    void ReadTrack(const JsonView& t, const AnimationClip& clip) {
        t.RequireOnly({"node", "interpolation", "position", "rotation", "scale", "alpha"});
        const std::string node = t["node"].NonEmptyString();
        const bool smooth =
            t.Has("interpolation") ? t["interpolation"].Enum({"linear", "smooth"}) == 1 : true;
        static constexpr std::pair<const char*, AnimatedProperty> kProperties[] = {
            {"position", AnimatedProperty::Position},
            {"rotation", AnimatedProperty::Rotation},
            {"scale", AnimatedProperty::Scale},
            {"alpha", AnimatedProperty::Alpha}};
        bool any = false;
        for (const auto& [key, property] : kProperties) {
            auto keys = t.Optional(key);
            if (!keys) continue;
            any = true;
            const std::uint32_t channel = Channel(node, property);
            // Only this clip's curves are searched: other clips may animate the same channel, and
            // two tracks of this clip may share a node if their properties differ.
            for (std::uint32_t i = clip.firstCurve; i < c_.curves_.size(); ++i)
                if (c_.curves_[i].channel == channel) keys->Fail("this clip animates it twice");
            AnimationCurve curve;
            curve.channel = channel;
            curve.smooth = smooth;
            curve.firstKey = static_cast<std::uint32_t>(c_.keys_.size());
            if (keys->Size() == 0) keys->Fail("expected at least one key");
            const std::size_t width = property == AnimatedProperty::Alpha ? 2 : 4;
            // Below the lowest allowed time, so a first key at 0 passes. Equal times fail: 0, 0.5,
            // 0.5 stops at the third key, so no two keys of a curve are zero seconds apart.
            float last = -1;
            for (const JsonView& k : keys->Items()) {
                if (k.Size() != width)
                    k.Fail(width == 2 ? "expected [time, alpha]" : "expected [time, x, y, z]");
                AnimationKey key;
                key.time = k.At(0).Float(0.0f, clip.length);
                if (key.time <= last) k.At(0).Fail("key times must ascend");
                last = key.time;
                if (width == 2)
                    key.value = {k.At(1).Float(0.0f, 1.0f), 0, 0};
                else
                    key.value = {k.At(1).Float(), k.At(2).Float(), k.At(3).Float()};
                c_.keys_.push_back(key);
            }
            curve.keyCount = static_cast<std::uint32_t>(c_.keys_.size()) - curve.firstKey;
            c_.curves_.push_back(curve);
        }
        if (!any) t.Fail("a track needs \"position\", \"rotation\", \"scale\" or \"alpha\" keys");
    }

    // Curves with the same node path and property share one channel, whichever clip they are in.
    // Paths are compared as text.
    std::uint32_t Channel(const std::string& node, AnimatedProperty property) {
        for (std::size_t i = 0; i < c_.channels_.size(); ++i)
            if (c_.channels_[i].node == node && c_.channels_[i].property == property)
                return static_cast<std::uint32_t>(i);
        c_.channels_.push_back({node, property});
        return static_cast<std::uint32_t>(c_.channels_.size() - 1);
    }

    // Checks the field names of the whole state but fills in only its name and hashes; ReadState
    // does the rest once all states are known.
    void DeclareState(const JsonView& s) {
        s.RequireOnly({"name", "clip", "speed", "speedParameter", "transitions"});
        AnimatorStateDef state;
        state.name = s["name"].NonEmptyString();
        state.nameHash = HashName(state.name);
        state.fullPathHash = HashName("Base Layer." + state.name);
        for (const AnimatorStateDef& other : c_.states_)
            if (other.nameHash == state.nameHash) s["name"].Fail("duplicate state \"" + state.name + "\"");
        c_.states_.push_back(std::move(state));
    }

    void ReadState(const JsonView& s, AnimatorStateDef& state) {
        JsonView clipName = s["clip"];
        std::string name = clipName.NonEmptyString();
        auto it = std::find_if(c_.clips_.begin(), c_.clips_.end(),
                               [&](const AnimationClip& c) { return c.name == name; });
        if (it == c_.clips_.end()) clipName.Fail("unknown clip \"" + name + "\"");
        state.clip = static_cast<std::uint32_t>(it - c_.clips_.begin());
        state.speed = s.Has("speed") ? s["speed"].Float(0.0f, 1000.0f) : 1.0f;
        if (auto sp = s.Optional("speedParameter")) {
            state.speedParameter = ParameterIndex(*sp);
            if (c_.parameters_[state.speedParameter].type != AnimatorParameterType::Float)
                sp->Fail("speed parameter must be a float parameter");
        }
        // Transitions of one state are appended without a gap before the next state is read, which
        // is what makes first and count enough.
        state.firstTransition = static_cast<std::uint32_t>(c_.transitions_.size());
        if (auto ts = s.Optional("transitions"))
            for (const JsonView& t : ts->Items()) ReadTransition(t, false);
        state.transitionCount = static_cast<std::uint32_t>(c_.transitions_.size()) - state.firstTransition;
    }

    // Used for both lists. A state's own transition may not carry canTransitionToSelf: the field
    // is rejected, and the flag stays false.
    void ReadTransition(const JsonView& t, bool anyState) {
        if (anyState)
            t.RequireOnly({"to", "duration", "exitTime", "conditions", "canTransitionToSelf"});
        else
            t.RequireOnly({"to", "duration", "exitTime", "conditions"});
        AnimatorTransition tr;
        tr.target = StateIndex(t["to"]);
        tr.duration = t.Has("duration") ? t["duration"].Float(0.0f, 1e4f) : 0.0f;
        if (auto e = t.Optional("exitTime")) {
            tr.hasExitTime = true;
            tr.exitTime = e->Float(0.0f, 1e6f);
        }
        tr.canTransitionToSelf = anyState && t.Bool("canTransitionToSelf", false);
        tr.firstCondition = static_cast<std::uint32_t>(c_.conditions_.size());
        if (auto conds = t.Optional("conditions"))
            for (const JsonView& cond : conds->Items()) ReadCondition(cond);
        tr.conditionCount = static_cast<std::uint32_t>(c_.conditions_.size()) - tr.firstCondition;
        // Without either it would fire on every check and never let its state play.
        if (tr.conditionCount == 0 && !tr.hasExitTime)
            t.Fail("a transition needs conditions or an exit time");
        c_.transitions_.push_back(tr);
    }

    // The parameter's type decides which comparison fields are allowed, so the stored mode fits
    // the type of the parameter it tests.
    void ReadCondition(const JsonView& cond) {
        cond.RequireOnly({"parameter", "equals", "greater", "less"});
        AnimatorCondition c;
        JsonView paramName = cond["parameter"];
        c.parameter = static_cast<std::uint32_t>(ParameterIndex(paramName));
        const AnimatorParameter& p = c_.parameters_[c.parameter];
        bool eq = cond.Has("equals"), gt = cond.Has("greater"), lt = cond.Has("less");
        switch (p.type) {
            case AnimatorParameterType::Bool:
                if (!eq || gt || lt)
                    cond.Fail("bool parameter \"" + p.name + "\" needs exactly \"equals\": true|false");
                c.mode =
                    cond["equals"].Bool() ? AnimatorConditionMode::IfTrue : AnimatorConditionMode::IfFalse;
                break;
            case AnimatorParameterType::Float:
                // gt == lt holds when both or neither are given; with only "greater" it is true ==
                // false, which passes.
                if (eq || gt == lt)
                    cond.Fail("float parameter \"" + p.name +
                              "\" needs exactly one of \"greater\", \"less\"");
                c.mode = gt ? AnimatorConditionMode::Greater : AnimatorConditionMode::Less;
                c.threshold = gt ? cond["greater"].Float() : cond["less"].Float();
                break;
            case AnimatorParameterType::Trigger:
                // A trigger is tested just by being named, so a comparison next to it is refused.
                if (eq || gt || lt) cond.Fail("trigger parameter \"" + p.name + "\" takes no comparison");
                c.mode = AnimatorConditionMode::Trigger;
                break;
        }
        c_.conditions_.push_back(c);
    }

    // The hash finds the candidate and the text confirms it. That catches an unknown name whose
    // hash collides, and also "Base Layer.Idle": FindState accepts its hash, but the stored name
    // is "Idle", so files must use short names.
    std::uint32_t StateIndex(const JsonView& name) const {
        std::string s = name.NonEmptyString();
        int i = c_.FindState(HashName(s));
        if (i < 0 || c_.states_[i].name != s) name.Fail("unknown state \"" + s + "\"");
        return static_cast<std::uint32_t>(i);
    }

    // Never negative, because an unknown name fails first. All parameters must be read before this
    // is called.
    int ParameterIndex(const JsonView& name) const {
        std::string s = name.NonEmptyString();
        int i = c_.FindParameter(HashName(s));
        if (i < 0 || c_.parameters_[i].name != s) name.Fail("unknown parameter \"" + s + "\"");
        return i;
    }

    AnimatorController& c_;
};

std::shared_ptr<const AnimatorController> AnimatorController::LoadFile(const std::string& file) {
    nlohmann::json json = JsonView::LoadFile(file);
    return FromJson(json, file);
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const nlohmann::json& json,
                                                                       const std::string& file) {
    return FromJson(JsonView(json, file));
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const JsonView& root) {
    // The constructor is private, which rules out std::make_shared. The pointer is non-const only
    // while reading; if Read throws, it frees the partial controller.
    std::shared_ptr<AnimatorController> c(new AnimatorController());
    c->file_ = root.File();
    AnimatorControllerReader(*c).Read(root);
    return c;
}

int AnimatorController::FindParameter(NameHash hash) const {
    for (std::size_t i = 0; i < parameterHashes_.size(); ++i)
        if (parameterHashes_[i] == hash) return static_cast<int>(i);
    return -1;
}

// Either hash leads to the same index: HashName("Idle") and HashName("Base Layer.Idle") both find
// Idle. The first match in file order wins.
int AnimatorController::FindState(NameHash hash) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].nameHash == hash || states_[i].fullPathHash == hash) return static_cast<int>(i);
    return -1;
}

}  // namespace engine

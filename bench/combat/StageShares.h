#pragma once
// Splits the combat tick's time into its stages, measured from inside the frame through the
// runtime's probe. The clock is read only where the stage changes: a component whose callbacks do
// no combat work (most of them) stays in the stage around it, and each pass over the components
// opens in "dispatch", so the probe costs a few thousand clock reads a frame, not one per callback.
#include <array>
#include <chrono>
#include <cstdint>
#include <typeinfo>

#include "engine/runtime/Runtime.h"
#include "game/gameplay/defenders/Defender.h"
#include "game/gameplay/defenders/MortarRotator.h"
#include "game/gameplay/entities/Agent.h"
#include "game/gameplay/entities/Movement.h"
#include "game/gameplay/entities/attackers/Attacker.h"
#include "game/gameplay/entities/weapons/Weapon.h"

namespace benchsupport {

class StageShares final : public engine::FrameProbe {
public:
    // physics: the fixed step and the trigger events it delivers; crowd: navigation and the agents'
    // movement; brains: agents' and defenders' thinking; attacks: attackers, weapons and their
    // projectiles; animation: the animators with the attack events they call; dispatch: the runtime's
    // own work (calling empty callbacks, starts, late update, end of frame, compaction).
    enum Stage { Physics, Crowd, Brains, Attacks, Animation, Tweens, Routines, Dispatch, kStages, None };
    static constexpr const char* kNames[kStages] = {"physics",   "crowd",  "brains",   "attacks",
                                                    "animation", "tweens", "routines", "dispatch"};

    void BeginFrame() {
        stage_ = Dispatch;
        phase_ = engine::FramePhase::Count;
        last_ = Clock::now();
    }
    void EndFrame() { Switch(None); }

    void Mark(engine::FramePhase phase, const engine::Component* c) override {
        Stage s = c ? Of(*c) : Of(phase);
        if (s == None) s = phase == phase_ ? stage_ : Dispatch;
        phase_ = phase;
        if (s != stage_) Switch(s);
    }

    double Share(int stage) const {
        double total = 0;
        for (double t : seconds_) total += t;
        return total > 0 ? seconds_[std::size_t(stage)] / total : 0;
    }

private:
    using Clock = std::chrono::steady_clock;

    void Switch(Stage next) {
        const Clock::time_point now = Clock::now();
        seconds_[std::size_t(stage_)] += std::chrono::duration<double>(now - last_).count();
        last_ = now;
        stage_ = next == None ? Dispatch : next;
    }
    static Stage Of(engine::FramePhase phase) {
        switch (phase) {
            case engine::FramePhase::FixedStep:
                return Physics;
            case engine::FramePhase::Update:
                return Crowd;
            case engine::FramePhase::Tweens:
                return Tweens;
            case engine::FramePhase::Animation:
                return Animation;
            case engine::FramePhase::Routines:
                return Routines;
            default:
                return Dispatch;
        }
    }
    // By the component's dynamic type, classified once per type in a small open-addressed table.
    Stage Of(const engine::Component& c) {
        const std::type_info* type = &typeid(c);
        std::size_t slot = (reinterpret_cast<std::uintptr_t>(type) >> 4) % kTypes;
        while (types_[slot] && types_[slot] != type) slot = (slot + 1) % kTypes;
        if (!types_[slot]) {
            types_[slot] = type;
            stages_[slot] = Classify(c);
        }
        return stages_[slot];
    }
    static Stage Classify(const engine::Component& c) {
        using namespace Gameplay;
        if (dynamic_cast<const Entities::Agent*>(&c) || dynamic_cast<const ::Defenders::Defender*>(&c))
            return Brains;
        // The mortar's attacker is an Attacker too.
        if (dynamic_cast<const Entities::Attacker*>(&c) || dynamic_cast<const Entities::Weapon*>(&c) ||
            dynamic_cast<const ::Defenders::MortarRotator*>(&c))
            return Attacks;
        if (dynamic_cast<const Entities::Movement*>(&c)) return Crowd;
        return None;
    }

    static constexpr std::size_t kTypes = 256;  // far more than the game's component types
    std::array<const std::type_info*, kTypes> types_{};
    std::array<Stage, kTypes> stages_{};
    std::array<double, kStages> seconds_{};
    Stage stage_ = Dispatch;
    engine::FramePhase phase_ = engine::FramePhase::Count;
    Clock::time_point last_;
};

}  // namespace benchsupport

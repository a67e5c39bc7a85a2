// One frame of the animation phase with a battlefield's worth of animators and particle effects.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "bench/support/SteadyFrames.h"
#include "engine/animation/AnimationEvents.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/effects/EffectsSystem.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/JsonView.h"

namespace {

using engine::HashName;

// A fighter's controller: idle, walk by speed, attack with a hit event, death from any state.
constexpr const char* kFighter = R"({
  "parameters": [{"name": "IsAttacking", "type": "bool"}, {"name": "IsDead", "type": "bool"},
                 {"name": "MovementSpeed", "type": "float"}],
  "clips": [{"name": "Idle", "length": 1.2, "loop": true},
            {"name": "Walk", "length": 0.8, "loop": true,
             "events": [{"time": 0.2, "name": "Step"}, {"time": 0.6, "name": "Step"}]},
            {"name": "Attack", "length": 0.9, "loop": true, "events": [{"time": 0.45, "name": "OnAnimationHit"}]},
            {"name": "Death", "length": 1.5, "events": [{"time": 1.5, "name": "OnAnimationFinished"}]}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": "Idle", "transitions": [
      {"to": "Attack", "duration": 0.1, "conditions": [{"parameter": "IsAttacking", "equals": true}]},
      {"to": "Walk", "duration": 0.15, "conditions": [{"parameter": "MovementSpeed", "greater": 0.1}]}]},
    {"name": "Walk", "clip": "Walk", "speedParameter": "MovementSpeed", "transitions": [
      {"to": "Attack", "duration": 0.1, "conditions": [{"parameter": "IsAttacking", "equals": true}]},
      {"to": "Idle", "duration": 0.15, "conditions": [{"parameter": "MovementSpeed", "less": 0.1}]}]},
    {"name": "Attack", "clip": "Attack", "transitions": [
      {"to": "Idle", "duration": 0.1, "conditions": [{"parameter": "IsAttacking", "equals": false}]}]},
    {"name": "Death", "clip": "Death"}],
  "anyState": [{"to": "Death", "duration": 0.1, "conditions": [{"parameter": "IsDead", "equals": true}]}]
})";

// The same fighter with its clips posing a rig (legs, torso, weapon arm) and fading on death.
nlohmann::json PosedFighter() {
    auto j = nlohmann::json::parse(kFighter);
    auto rot = [](float x) { return nlohmann::json::array({0, x, 0, 0}); };
    for (auto& clip : j["clips"]) {
        const std::string name = clip["name"];
        auto swing = [&](float len, float amount) {
            auto keys = nlohmann::json::array();
            for (float t : {0.0f, 0.5f * len, len}) {
                auto k = rot(t == 0.5f * len ? -amount : amount);
                k[0] = t;
                keys.push_back(k);
            }
            return keys;
        };
        const float len = clip["length"];
        if (name == "Death") {
            clip["tracks"] = {{{"node", "Rig"}, {"rotation", {{0, 0, 0, 0}, {0.5, -90, 0, 0}}}},
                              {{"node", "."}, {"alpha", {{0, 1}, {1.5, 0.3}}}}};
        } else {
            clip["tracks"] = {{{"node", "Rig/LegL"}, {"rotation", swing(len, 28)}},
                              {{"node", "Rig/LegR"}, {"rotation", swing(len, -28)}},
                              {{"node", "Rig/Torso"},
                               {"position", {{0, 0, 0, 0}, {0.5 * len, 0, 0.08, 0}, {len, 0, 0, 0}}}},
                              {{"node", "Rig/Torso/Arm"}, {"rotation", swing(len, 40)}}};
        }
    }
    return j;
}

constexpr const char* kSparks =
    R"({"duration": 1, "loop": true, "rate": 12, "bursts": [{"time": 0, "count": 6}],
  "lifetime": [0.4, 0.9], "speed": [1, 3], "size": [0.05, 0.1], "endSizeScale": 0, "gravity": 9.8,
  "colour": [{"time": 0, "colour": "#ffd080"}, {"time": 1, "colour": [1, 0.3, 0, 0]}],
  "shape": "hemisphere", "maxParticles": 24})";

struct HitCounter : engine::Component, engine::IAnimationEventReceiver {
    int hits = 0;
    void OnAnimationEvent(engine::NameHash name) override {
        hits += name == engine::AnimationEvents::OnAnimationHit;
    }
};

// The game's per-frame parameter writes: half walking at varying speeds, a quarter attacking, the
// rest idle; with `deaths`, a tenth also dying and coming back every two seconds.
void DriveFighters(const std::vector<engine::Animator*>& animators, int frame, bool deaths) {
    static const engine::NameHash speed = HashName("MovementSpeed"), attacking = HashName("IsAttacking"),
                                  dead = HashName("IsDead"), death = HashName("Death"),
                                  idle = HashName("Idle");
    for (std::size_t n = 0; n < animators.size(); ++n) {
        const int i = static_cast<int>(n);
        animators[n]->SetFloat(speed, (i & 1) ? 1.0f + 0.001f * static_cast<float>((i + frame) % 500) : 0.0f);
        animators[n]->SetBool(attacking, (i & 3) == 2 && (frame / 90) % 2 == 0);
        if (!deaths || i % 10 != 0) continue;
        const bool dying = (frame / 120) % 2 == 1;
        animators[n]->SetBool(dead, dying);
        if (!dying && animators[n]->CurrentStateHash() == death) animators[n]->CrossFade(idle, 0);
    }
}

// N fighters' animators stepped once a frame, driven as DriveFighters says. Posed fighters carry a
// five-part rig of renderers for their clips' tracks.
void RunFighters(benchmark::State& state, const nlohmann::json& json, bool posed) {
    engine::Runtime rt;
    auto controller = engine::AnimatorController::FromJson(json, "fighter.json");
    auto& scene = rt.Scenes().CreateScene("Bench");
    const int count = static_cast<int>(state.range(0));
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < count; ++i) {
        auto& node = scene.CreateNode("Unit");
        node.AddComponent<HitCounter>();
        if (posed) {
            auto& rig = node.CreateChild("Rig");
            for (const char* part : {"LegL", "LegR"}) rig.CreateChild(part).AddComponent<engine::Renderer>();
            auto& torso = rig.CreateChild("Torso");
            torso.AddComponent<engine::Renderer>();
            torso.CreateChild("Arm").AddComponent<engine::Renderer>();
        }
        auto& a = node.AddComponent<engine::Animator>();
        a.SetController(controller);
        animators.push_back(&a);
    }
    auto& system = rt.Service<engine::AnimationSystem>();
    system.SetPosesAlways(posed);  // nothing draws here: posing is what the posed row measures
    int frame = 0;
    auto drive = [&] {
        DriveFighters(animators, frame++, posed);
        system.Update(1.0f / 60.0f);
    };
    // Warm up: every state and transition visited (and, posed, every death and return).
    for (int i = 0; i < (posed ? 480 : 240); ++i) drive();
    benchsupport::RunSteadyFrames(state, [&] { drive(); });
    int hits = 0;
    for (auto* a : animators) hits += a->GetNode().GetComponent<HitCounter>()->hits;
    state.counters["hits"] = hits;
}

// Update of N animators with the per-frame parameter writes the game makes.
void BM_AnimatorsUpdate(benchmark::State& state) {
    RunFighters(state, nlohmann::json::parse(kFighter), false);
}
BENCHMARK(BM_AnimatorsUpdate)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same with every animator posing its rig, and a tenth of them dying and coming back, so the
// death's fall and fade run too.
void BM_AnimatorsPosed(benchmark::State& state) {
    RunFighters(state, PosedFighter(), true);
}
BENCHMARK(BM_AnimatorsPosed)->Arg(1000)->Unit(benchmark::kMicrosecond);

// N looping spark effects on their nodes, simulated for one frame.
void BM_ParticleEffectsUpdate(benchmark::State& state) {
    engine::Runtime rt;
    auto json = nlohmann::json::parse(kSparks);
    auto definition = engine::ParticleEffectDefinition::FromJson(engine::JsonView(json, "sparks.json"));
    auto& scene = rt.Scenes().CreateScene("Bench");
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto& node = scene.CreateNode("Sparks");
        node.SetPosition({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
        auto& fx = node.AddComponent<engine::ParticleEffect>();
        fx.SetPlayOnAwake(false);
        fx.SetDefinition(definition);
        fx.Play();
    }
    auto& system = rt.Service<engine::EffectsSystem>();
    for (int i = 0; i < 120; ++i) system.Update(1.0f / 60.0f);
    benchsupport::RunSteadyFrames(state, [&] { system.Update(1.0f / 60.0f); });
    std::size_t particles = 0;
    for (auto* fx : system.Effects()) particles += fx->Particles().size();
    state.counters["particles"] = static_cast<double>(particles);
}
BENCHMARK(BM_ParticleEffectsUpdate)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

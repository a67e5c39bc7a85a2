// One frame of the animation phase with a battlefield's worth of animators and particle effects.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "bench/support/AllocationCounter.h"
#include "engine/animation/AnimationEvents.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/effects/EffectsSystem.h"
#include "engine/effects/ParticleEffect.h"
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

void ReportFrame(benchmark::State& state, std::uint64_t allocations) {
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// Update of N animators: half walking at varying speeds, a quarter attacking, the rest idle,
// with the per-frame parameter writes the game makes (movement speed every frame).
void BM_AnimatorsUpdate(benchmark::State& state) {
    engine::Runtime rt;
    auto json = nlohmann::json::parse(kFighter);
    auto controller = engine::AnimatorController::FromJson(json, "fighter.json");
    auto& scene = rt.Scenes().CreateScene("Bench");
    const int count = static_cast<int>(state.range(0));
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < count; ++i) {
        auto& node = scene.CreateNode("Unit");
        node.AddComponent<HitCounter>();
        auto& a = node.AddComponent<engine::Animator>();
        a.SetController(controller);
        animators.push_back(&a);
    }
    const engine::NameHash speed = HashName("MovementSpeed"), attacking = HashName("IsAttacking");
    auto& system = rt.Service<engine::AnimationSystem>();
    int frame = 0;
    auto drive = [&] {
        for (int i = 0; i < count; ++i) {
            animators[i]->SetFloat(speed,
                                   (i & 1) ? 1.0f + 0.001f * static_cast<float>((i + frame) % 500) : 0.0f);
            animators[i]->SetBool(attacking, (i & 3) == 2 && (frame / 90) % 2 == 0);
        }
        system.Update(1.0f / 60.0f);
        ++frame;
    };
    for (int i = 0; i < 240; ++i) drive();  // warm up: every state and transition visited
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        benchsupport::AllocationScope scope;
        drive();
        allocations += scope.Count();
    }
    ReportFrame(state, allocations);
    int hits = 0;
    for (auto* a : animators) hits += a->GetNode().GetComponent<HitCounter>()->hits;
    state.counters["hits"] = hits;
}
BENCHMARK(BM_AnimatorsUpdate)->Arg(1000)->Unit(benchmark::kMicrosecond);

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
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        benchsupport::AllocationScope scope;
        system.Update(1.0f / 60.0f);
        allocations += scope.Count();
    }
    ReportFrame(state, allocations);
    std::size_t particles = 0;
    for (auto* fx : system.Effects()) particles += fx->Particles().size();
    state.counters["particles"] = static_cast<double>(particles);
}
BENCHMARK(BM_ParticleEffectsUpdate)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

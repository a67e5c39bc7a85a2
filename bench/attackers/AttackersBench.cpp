// Projectiles in steady state: bows and mortars firing without pause at targets, each frame a full
// runtime step (flights, landings, blasts with their sphere overlaps, physics). Reports time and
// heap allocations per frame once the pools have warmed up.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/TemplateLibrary.h"
#include "engine/storage/KeyValueStore.h"
#include "game/gameplay/defenders/MortarAttacker.h"
#include "game/gameplay/entities/Enemy.h"
#include "game/gameplay/entities/Health.h"
#include "game/gameplay/entities/attackers/AttackerComponents.h"
#include "game/gameplay/entities/projectiles/ProjectilePool.h"
#include "game/gameplay/entities/weapons/Bow.h"
#include "game/progression/Settings.h"

namespace {

using namespace Gameplay::Entities;
using engine::Vector3;

// The shell template in Battle spells this layer out as a literal 8 in `_enemiesLayer`, so the two
// must change together or the blasts would look on a layer the targets are not on.
constexpr int kEnemyLayer = 8;

// Re-fires every weapon whose last projectile has landed, as brains would.
struct Volleys : engine::Component {
    // These pointers own nothing: Battle's constructor fills them with components living on the
    // scene's nodes. `targets` must be filled before the first Update with a weapon ready to fire,
    // since both loops take an index modulo its size.
    std::vector<Bow*> bows;
    std::vector<Defenders::MortarAttacker*> mortars;
    std::vector<Enemy*> targets;
    void Update() override {
        // A bow with anything still in flight is skipped, so each has at most one launch under
        // way. Targets are shared out in turn: with 500 bows and 200 targets, bow 200 wraps to
        // target 0, and targets 0 to 99 get three bows each, the others two.
        for (std::size_t i = 0; i < bows.size(); ++i)
            if (bows[i]->Flights().InFlight().empty()) bows[i]->Launch(*targets[i % targets.size()]);
        // The step of 7 spreads neighbouring mortars over the grid: mortar 1 takes target 7,
        // mortar 28 takes 196 and mortar 29 wraps to 3. As 7 and 200 share no factor, 50 mortars
        // get 50 different targets.
        for (std::size_t i = 0; i < mortars.size(); ++i)
            if (mortars[i]->Flights().InFlight().empty())
                mortars[i]->Attack(*targets[(i * 7) % targets.size()]);
    }
};

// Member order matters: `scene` is made from `rt`, and reverse destruction takes the runtime down
// while the store and its scope still exist.
struct Battle {
    engine::KeyValueStore store;
    engine::KeyValueStore::CurrentScope storeScope{store};
    engine::Runtime rt;
    engine::Scene& scene = rt.Scenes().CreateScene("Battle");

    Battle(int archers, int mortars, bool haptics) {
        Settings::SetVibrationEnabled(haptics);
        engine::RegisterPhysicsComponents();
        RegisterAttackerComponents();
        auto& templates = rt.Service<engine::TemplateLibrary>();
        templates.Add("arrow",
                      nlohmann::json::parse(R"({"name": "Arrow", "components": [{"type": "Arrow"}]})"),
                      "arrow.json");
        templates.Add("shell", nlohmann::json::parse(R"({"name": "Shell", "components": [
            {"type": "MortarProjectile", "_range": 3, "_enemiesLayer": [8]}]})"),
                      "shell.json");
        auto& volleys = scene.CreateNode("Volleys").AddComponent<Volleys>();
        // Targets stand in rows of 20, 2 apart, starting at z = 30: number 47 is at x = 14, z =
        // 34.
        for (int i = 0; i < 200; ++i) {
            engine::Node& node = scene.CreateNode("Enemy");
            // The node stays inactive until its components are wired, so activation finds the
            // enemy with its health already set. Archers and mortars are built the same way.
            node.SetActive(false);
            node.SetPosition(
                {static_cast<float>(i % 20) * 2.0f, 0, 30.0f + static_cast<float>(i / 20) * 2.0f});
            node.SetLayer(kEnemyLayer);
            node.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
            auto& health = node.AddComponent<Health>();
            // About 1.07 billion points against weapons set to 1 damage, so targets outlast the
            // run and the load stays constant.
            health.SetMaxAmount(1 << 30);
            auto& enemy = node.AddComponent<Enemy>();
            enemy._health = &health;
            node.SetActive(true);
            volleys.targets.push_back(&enemy);
        }
        for (int i = 0; i < archers; ++i) {
            engine::Node& node = scene.CreateNode("Archer");
            node.SetActive(false);
            node.SetPosition({static_cast<float>(i % 40), 0, static_cast<float>(i / 40)});
            auto& pool = node.AddComponent<ProjectilePool>();
            // Must match the key the template was added under above.
            pool._template = "arrow";
            auto& bow = node.AddComponent<Bow>();
            bow._damage = 1;
            bow._speedPerUnit = 18;
            bow._projectilePool = &pool;
            node.SetActive(true);
            volleys.bows.push_back(&bow);
        }
        for (int i = 0; i < mortars; ++i) {
            engine::Node& node = scene.CreateNode("Mortar");
            node.SetActive(false);
            node.SetPosition({static_cast<float>(i) * 4.0f, 0, -5});
            auto& pool = node.AddComponent<ProjectilePool>();
            pool._template = "shell";
            auto& mortar = node.AddComponent<Defenders::MortarAttacker>();
            mortar._projectilePool = &pool;
            mortar.SetAttackDamage(1);
            mortar.SetAttackSpeed(12);
            node.SetActive(true);
            volleys.mortars.push_back(&mortar);
        }
        rt.Run(600);  // every pool, flight list and buffer at its working size
    }
};

void BM_ProjectileFrame(benchmark::State& state) {
    // Built before the timing loop, so scene setup and warm-up frames stay out of the measured
    // time.
    Battle battle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        // A fresh scope each iteration, read straight after the step, limits the count to that one
        // frame.
        benchsupport::AllocationScope scope;
        battle.rt.Step(1.0f / 60.0f);
        allocations += scope.Count();
        ++frames;
    }
    // An average over all measured frames; the casts keep fractions, so 30 allocations in 600
    // frames show as 0.05 rather than 0.
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
// Args: archers, mortars, haptics on (1) or off (0): a pulse is logged through the platform layer.
BENCHMARK(BM_ProjectileFrame)
    ->ArgNames({"archers", "mortars", "haptics"})
    ->Args({100, 10, 1})
    ->Args({500, 50, 1})
    ->Args({500, 50, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The whole combat tick on a battlefield built from the game's real templates and balance: friendly
// units and enemies made by the level's factories, half a side each, walking into each other and
// fighting (brains, detectors, navigation, animation, blows, arrows, mortar shells, physics).
// Everyone is given health enough to last, so the fight is steady while it is measured.
//
// Rows keep the density of the 100 x 100 field with 1,000 agents: the field's side grows with the
// square root of the count, so the growth from row to row is the cost per agent, not crowding.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

#include "bench/combat/StageShares.h"
#include "bench/support/SteadyFrames.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/di/Container.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationService.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/storage/KeyValueStore.h"
#include "game/GameComponents.h"
#include "game/content/ContentRoot.h"
#include "game/gameplay/defenders/Defender.h"
#include "game/gameplay/entities/Enemy.h"
#include "game/gameplay/entities/EnemyDetector.h"
#include "game/gameplay/entities/Health.h"
#include "game/gameplay/entities/Unit.h"
#include "game/gameplay/entities/UnitDetector.h"
#include "game/gameplay/entities/factories/DefenderFactory.h"
#include "game/gameplay/entities/factories/EnemyFactory.h"
#include "game/gameplay/entities/factories/UnitFactory.h"
#include "game/gameplay/obstacles/EnemyDestination.h"
#include "game/gameplay/obstacles/Shelter.h"
#include "game/progression/GameBalanceConfig.h"
#include "game/progression/Settings.h"

namespace {

using namespace Gameplay::Entities;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kEndless = 1 << 29;

float FieldSide(int agents) {
    return 100.0f * std::sqrt(static_cast<float>(agents) / 1000.0f);
}

struct Battlefield {
    engine::KeyValueStore store;
    engine::KeyValueStore::CurrentScope storeScope{store};
    engine::Runtime rt;
    engine::Scene& scene = rt.Scenes().CreateScene("Battle");
    std::unique_ptr<engine::di::Container> game;
    std::unique_ptr<engine::di::Container> level;
    Shelter* shelter = nullptr;
    float side;

    explicit Battlefield(int agents) : side(FieldSide(agents)) {
        engine::Log::SetConsoleEnabled(false);
        Settings::SetVibrationEnabled(false);
        engine::Random::Global().Seed(1);
        engine::Time::SetFixedDeltaTime(kFrame);
        game::SetContentRoot(SHELTERLINE_CONTENT_DIR);
        game::RegisterGameComponents();
        BuildGround();
        BuildShelter();
        BuildScopes();
        Populate(agents);
        // Both sides meet, the pools and buffers reach their working size.
        for (int i = 0; i < 20 * 60; ++i) rt.Step(kFrame);
    }
    ~Battlefield() {
        level.reset();
        game.reset();
    }

    void BuildGround() {
        engine::Node& ground = scene.CreateNode("Ground");
        auto& source = ground.AddComponent<engine::NavMeshSource>();
        source._size = {side + 10, 0, side + 10};
        for (int kind : {0, 1}) {
            auto& surface =
                ground.CreateChild(kind == 0 ? "Units" : "Enemies").AddComponent<engine::NavMeshSurface>();
            surface._agentTypeId = kind;
            surface._collectObjects = engine::NavCollectSources::Scene;
            surface.BuildNavMesh();
        }
    }

    // At the friendly edge, its destination facing the enemies.
    void BuildShelter() {
        engine::Node& node = scene.CreateNode("Shelter");
        node.SetActive(false);
        node.SetPosition({0, 0, -side / 2 + 1});
        node.AddComponent<engine::BoxCollider>().SetSize({side * 0.6f, 3, 2});
        auto& health = node.AddComponent<Health>();
        health._maxAmount = kEndless;
        health.Construct();
        shelter = &node.AddComponent<Shelter>();
        shelter->_health = &health;
        engine::Node& front = node.CreateChild("Destination");
        front.SetLocalPosition({0, 0, 3});
        auto& trigger = front.AddComponent<engine::BoxCollider>();
        trigger.SetSize({side * 0.6f, 2, 1.5f});
        trigger.SetIsTrigger(true);
        auto& destination = front.AddComponent<EnemyDestination>();
        destination._width = side * 0.6f;
        shelter->_enemyDestination = &destination;
        node.SetActive(true);
    }

    void BuildScopes() {
        game = std::make_unique<engine::di::Container>(nullptr, "game");
        game->Bind<GameBalanceConfig>().FromInstance(GameBalanceConfig::Instance());
        game->Bind<EntityLinksMap>().FromInstance(EntityLinksMap::Instance());
        game->Bind<DefenderLinksMap>().FromInstance(DefenderLinksMap::Instance());
        game->Build();
        level = std::make_unique<engine::di::Container>(game.get(), "level");
        level->Bind<Shelter>().FromInstance(*shelter);
        level->BindInterfacesTo<UnitFactory, IUnitFactory>().AsSingle();
        level->BindInterfacesTo<DefenderFactory, IDefenderFactory>().AsSingle();
        level->BindInterfacesTo<EnemyFactory, IEnemyFactory>().AsSingle();
        level->Build();
    }

    // Each side fills a band of its half in rows, a mix of kinds; a mortar per hundred units.
    void Populate(int agents) {
        const GameBalanceConfig& balance = GameBalanceConfig::Instance();
        const int perSide = agents / 2;
        const float spacing = std::sqrt(side * side * 0.4f / static_cast<float>(perSide));
        const int columns = std::max(1, static_cast<int>(side * 0.9f / spacing));
        auto at = [&](int i, float fromZ, float dir) {
            const float x = -side * 0.45f + spacing * (static_cast<float>(i % columns) + 0.5f);
            return Vector3{x, 0, fromZ + dir * spacing * static_cast<float>(i / columns)};
        };
        const AgentType unitKinds[] = {AgentType::MeleeA, AgentType::MeleeA, AgentType::ArcherA,
                                       AgentType::MeleeB, AgentType::Spear};
        const AgentType enemyKinds[] = {AgentType::MeleeA, AgentType::MeleeA, AgentType::ArcherB,
                                        AgentType::MeleeB, AgentType::ArcherA};
        auto& units = level->Resolve<IUnitFactory>();
        auto& enemies = level->Resolve<IEnemyFactory>();
        for (int i = 0; i < perSide; ++i) {
            Unit& unit = units.Create(unitKinds[i % 5], at(i, -side * 0.05f, -1), balance);
            unit.Health()->SetMaxAmount(kEndless);
        }
        for (int i = 0; i < perSide / 100; ++i) {
            auto& mortar = level->Resolve<IDefenderFactory>().Create(
                Defenders::DefenderType::Mortar,
                {-side * 0.4f +
                     side * 0.8f * (static_cast<float>(i) + 0.5f) / static_cast<float>(perSide / 100),
                 0, -side * 0.42f},
                balance);
            mortar.Health()->SetMaxAmount(kEndless);
        }
        for (int i = 0; i < perSide; ++i) {
            engine::Node& spawn = scene.CreateNode("Spawn");
            spawn.SetPosition(at(i, side * 0.05f, 1));
            spawn.SetRotation(engine::Quaternion::Euler({0, 180, 0}));
            Enemy& enemy = enemies.Create(enemyKinds[i % 5], spawn, balance);
            enemy.Health()->SetMaxAmount(kEndless);
        }
    }
};

// Shares of the tick by stage, from frames run after the timed ones, and what the probe costs: the
// probed frames' mean time against as many unprobed frames run just before them.
void ReportStages(benchmark::State& state, Battlefield& field) {
    constexpr int kFrames = 60;
    using Clock = std::chrono::steady_clock;
    engine::Crowd& crowd = field.rt.Service<engine::NavigationService>().GetCrowd();
    crowd.ResetStats();
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kFrames; ++i) field.rt.Step(kFrame);
    const Clock::time_point plain = Clock::now();
    benchsupport::StageShares shares;
    field.rt.SetProbe(&shares);
    for (int i = 0; i < kFrames; ++i) {
        shares.BeginFrame();
        field.rt.Step(kFrame);
        shares.EndFrame();
    }
    field.rt.SetProbe(nullptr);
    const Clock::time_point probed = Clock::now();
    for (int s = 0; s < benchsupport::StageShares::kStages; ++s)
        state.counters[std::string("share_") + benchsupport::StageShares::kNames[s]] = shares.Share(s);
    // The crowd's path service: route fields built and fallback searches per frame, and requests
    // still waiting at the end (what a bigger field with more distinct destinations costs).
    state.counters["field_builds_per_frame"] = crowd.Stats().fieldBuilds / (2.0 * kFrames);
    state.counters["searches_per_frame"] = crowd.Stats().searches / (2.0 * kFrames);
    state.counters["pending_paths"] = crowd.Stats().pendingPaths;
    state.counters["probe_overhead"] = std::chrono::duration<double>(probed - plain).count() /
                                           std::chrono::duration<double>(plain - start).count() -
                                       1.0;
}

// Out of line so a profiler can tell the timed frames from the warm-up (bench/combat/callgrind).
[[gnu::noinline]] void MeasuredFrame(Battlefield& field) {
    field.rt.Step(kFrame);
}

void BM_CombatTick(benchmark::State& state) {
    Battlefield field(static_cast<int>(state.range(0)));
#ifdef CALLGRIND_START_INSTRUMENTATION
    // Under callgrind started with --instr-atstart=no the warm-up runs at full speed.
    CALLGRIND_START_INSTRUMENTATION;
#endif
    benchsupport::RunSteadyFrames(state, [&] { MeasuredFrame(field); });
    ReportStages(state, field);
    state.counters["field_side"] = field.side;
    state.counters["units"] = static_cast<double>(Unit::List.size());
    state.counters["enemies"] = static_cast<double>(Enemy::List.size());
    // Agents with someone in reach or sight at the end: the share of the field that is fighting;
    // and how many each detector lists, which the brains scan every frame (grows with crowding).
    int engaged = 0;
    std::size_t listed = 0, mostListed = 0;
    auto count = [&](const DamageableDetector* detector) {
        if (!detector) return;
        engaged += detector->HasTargets() ? 1 : 0;
        listed += detector->Targets().size();
        mostListed = std::max(mostListed, detector->Targets().size());
    };
    for (const Unit* unit : Unit::List) count(unit->Detector());
    for (const Enemy* enemy : Enemy::List) count(enemy->Detector());
    const auto agents = static_cast<double>(Unit::List.size() + Enemy::List.size());
    state.counters["engaged"] = static_cast<double>(engaged) / agents;
    state.counters["targets_mean"] = static_cast<double>(listed) / agents;
    state.counters["targets_max"] = static_cast<double>(mostListed);
}
// Arg: agents on the field, half friendly, half enemy.
BENCHMARK(BM_CombatTick)->ArgName("agents")->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

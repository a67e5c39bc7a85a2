// A 200-point stroke on the first real level, booted as a player boots it: the melee card picked
// from the hand, the finger moving a little more than a body radius a frame, so every point places
// a unit, pays for it and updates the hand (energy text and fill, the icon's punch, the cards'
// states). Reports the drawing system's time per frame of the stroke (the pointer fed, the frame
// step of the hand and drawing system run on its own), the whole frame's time with everything else
// the game does beside it, and the heap allocations per placed unit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/BootedLevel.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "game/gameplay/abilities/DrawUnitsAbility.h"
#include "game/gameplay/abilities/IEnergyStorage.h"
#include "game/gameplay/cards/ICard.h"
#include "game/gameplay/entities/Unit.h"
#include "game/gameplay/entities/factories/IUnitFactory.h"
#include "game/gameplay/hands/HandController.h"
#include "game/gameplay/level/GameLevelSystem.h"
#include "game/gameplay/waves/EnemySpawnPoint.h"
#include "game/gameplay/waves/EnemyWaveSystem.h"
#include "game/progression/GameBalanceConfig.h"
#include "game/ui/hands/HandView.h"

namespace {

using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kPoints = 200;

struct StrokeField : benchsupport::BootedLevel {
    GameLevelSystem* system = nullptr;
    float radius = 1;

    StrokeField() : BootedLevel(kFrame) {
        // The stroke alone: one enemy an hour away keeps the level from ending without a fight.
        auto* waves = level->GetNode().GetComponentInChildren<Gameplay::EnemyWaveSystem>();
        std::vector<Gameplay::EnemySpawnPoint*> points;
        level->GetNode().GetComponentsInChildren(points);
        Gameplay::EnemyWave quiet;
        quiet._spawnPoint = points.front();
        quiet._waitingTimeBeforeSpawn = 3600;
        quiet._unitPicking = {Gameplay::Entities::AgentType::MeleeA, 1};
        waves->_waves = {quiet};
        level->StartGameProcess();
        engine::di::Container& scope = Scope();
        system = &scope.Resolve<GameLevelSystem>();
        scope.Resolve<Gameplay::Abilities::IEnergyStorage>().SetMax(100000);
        for (int i = 0; i < 30; ++i) rt.Step(kFrame);
        // Pick the melee card.
        auto& hand = *system->OwnHandController();
        for (const auto& view : scope.Resolve<UI::Hands::HandView>().CardViews()) {
            Gameplay::Cards::ICard* card = hand.CardOf(*view);
            auto* units =
                card ? dynamic_cast<Gameplay::Abilities::DrawUnitsAbility*>(&card->Ability()) : nullptr;
            if (units && units->ObjectType() == Gameplay::Entities::AgentType::MeleeA) {
                view->Click();
                radius = units->Radius();
            }
        }
    }

    // The screen point of the stroke's i-th point: rows across the field, 1.1 radii apart.
    engine::Vector2 Point(int i) const {
        const int perRow = 16;
        const Vector3 world{-8.0f + 1.1f * radius * static_cast<float>(i % perRow), 0,
                            -10.0f + 1.5f * static_cast<float>(i / perRow)};
        const Vector3 s = engine::Camera::Main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
};

// The pointer fed by hand, the system's frame step alone: what the stroke itself costs a frame.
void BM_StrokeDrawingStep(benchmark::State& state) {
    double perFrameMs = 0, allocsPerUnit = 0, placed = 0, factoryPerUnit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto field = std::make_unique<StrokeField>();
        engine::PointerState& pointer = engine::Input::State();
        const std::size_t before = Gameplay::Entities::Unit::List.size();
        double total = 0;
        benchsupport::AllocationScope allocations;
        for (int i = 0; i < kPoints; ++i) {
            pointer.BeginFrame();
            pointer.Feed(
                {i == 0 ? engine::PointerEventType::Down : engine::PointerEventType::Move, field->Point(i)});
            const auto start = std::chrono::steady_clock::now();
            field->system->OnFrameUpdate();
            total +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
        placed = static_cast<double>(Gameplay::Entities::Unit::List.size() - before);
        allocsPerUnit = placed > 0 ? static_cast<double>(allocations.Count()) / placed : 0;
        perFrameMs = total / kPoints;
        // What the unit factory alone allocates for one unit of the kind (its template's nodes and
        // components): the rest of the per-unit figure is the stroke's and the hand's own.
        {
            engine::di::Container& scope = field->Scope();
            auto& factory = scope.Resolve<Gameplay::Entities::IUnitFactory>();
            const auto& balance = scope.Resolve<GameBalanceConfig>();
            benchsupport::AllocationScope alone;
            for (int i = 0; i < 50; ++i)
                factory.Create(Gameplay::Entities::AgentType::MeleeA, Vector3{-8.0f + 0.3f * i, 0, 12},
                               balance);
            factoryPerUnit = static_cast<double>(alone.Count()) / 50;
        }
        pointer.BeginFrame();
        pointer.Feed({engine::PointerEventType::Up, field->Point(kPoints - 1)});
        field->system->OnFrameUpdate();
        field.reset();
        state.ResumeTiming();
    }
    state.counters["ms_per_frame"] = perFrameMs;
    state.counters["units_placed"] = placed;
    state.counters["allocs_per_unit"] = allocsPerUnit;
    state.counters["factory_allocs_per_unit"] = factoryPerUnit;
    state.counters["stroke_allocs_per_unit"] = allocsPerUnit - factoryPerUnit;
}
BENCHMARK(BM_StrokeDrawingStep)->Iterations(3)->Unit(benchmark::kMillisecond);

// The same stroke through the scripted frame loop: the whole frame, with the new units starting,
// the UI laid out and the hand's tweens running.
void BM_StrokeWholeFrame(benchmark::State& state) {
    double perFrameMs = 0, placed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto field = std::make_unique<StrokeField>();
        auto source = std::make_unique<engine::ScriptedInputSource>();
        engine::ScriptedInputSource& script = *source;
        field->rt.Service<engine::InputSystem>().SetSource(std::move(source));
        const std::size_t before = Gameplay::Entities::Unit::List.size();
        double total = 0;
        for (int i = 0; i < kPoints; ++i) {
            script.Add(
                static_cast<double>(engine::Time::FrameCount() + 1),
                {i == 0 ? engine::PointerEventType::Down : engine::PointerEventType::Move, field->Point(i)});
            const auto start = std::chrono::steady_clock::now();
            field->rt.Step(kFrame);
            total +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
        placed = static_cast<double>(Gameplay::Entities::Unit::List.size() - before);
        perFrameMs = total / kPoints;
        field.reset();
        state.ResumeTiming();
    }
    state.counters["ms_per_frame"] = perFrameMs;
    state.counters["units_placed"] = placed;
}
BENCHMARK(BM_StrokeWholeFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

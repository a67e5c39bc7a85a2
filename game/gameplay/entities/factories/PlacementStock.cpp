/*
 * Keeps units and obstacles built ahead for the deck's drawing abilities, as many as the energy
 * could pay for. OnLevelLoaded collects kinds and costs, sets the targets, fills the stocks at
 * once and adds a late-frame hook. From then on OnFrameUpdate marks the frame and raises the
 * targets when the energy limit grows, and TopUp replaces what was taken, a few pieces per frame.
 * Frames busy with a placement or a spawn are left alone.
 */
#include "game/gameplay/entities/factories/PlacementStock.h"

#include <algorithm>
#include <limits>

#include "engine/input/Input.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Time.h"
#include "game/gameplay/abilities/AbilityPlacements.h"
#include "game/gameplay/abilities/DrawObstaclesAbility.h"
#include "game/gameplay/abilities/DrawUnitsAbility.h"
#include "game/gameplay/abilities/IAbilityFactory.h"
#include "game/gameplay/abilities/IEnergyStorage.h"
#include "game/gameplay/cards/ICardSchemaProvider.h"
#include "game/gameplay/entities/factories/ObstacleFactory.h"
#include "game/gameplay/entities/factories/UnitFactory.h"
#include "game/gameplay/level/Level.h"
#include "game/gameplay/waves/EnemyWaveSystem.h"
#include "game/progression/GameBalanceConfig.h"
#include "game/progression/Statistics.h"

namespace Gameplay::Entities {

PlacementStock::PlacementStock(const Cards::ICardSchemaProvider& schemas,
                               Abilities::IAbilityFactory& abilities, Abilities::IEnergyStorage& energy,
                               const GameBalanceConfig& balance, UnitFactory& units,
                               ObstacleFactory& obstacles, Abilities::AbilityPlacements* placements,
                               Gameplay::Level* level, Gameplay::EnemyWaveSystem* waves)
    : _schemas(&schemas),
      _abilities(&abilities),
      _energy(&energy),
      _balance(&balance),
      _units(&units),
      _obstacles(&obstacles),
      _placements(placements),
      _waves(waves),
      _level(level) {
    if (_placements) _placements->Placed.Subscribe(this, &PlacementStock::OnPlaced);
    if (waves) waves->OnEnemySpawned.Subscribe(this, &PlacementStock::OnSpawned);
}

PlacementStock::~PlacementStock() {
    if (_placements) _placements->Placed.Unsubscribe(this, &PlacementStock::OnPlaced);
    // Asked again through the reference because the wave system may be gone before this object.
    if (Gameplay::EnemyWaveSystem* waves = _waves.Get())
        waves->OnEnemySpawned.Unsubscribe(this, &PlacementStock::OnSpawned);
    // The hook captures `this`, so it must not outlive the object; the runtime itself may already
    // have ended.
    if (topUp_ && engine::Runtime::HasCurrent()) engine::Runtime::Current().RemoveHook(topUp_);
}

std::int64_t PlacementStock::Now() {
    return engine::Time::FrameCount();
}

void PlacementStock::OnLevelLoaded() {
    Gameplay::Level* level = _level.Get();
    // A second call changes nothing, as the holder exists by then; without a level nothing is
    // stocked and no hook is added.
    if (!level || holder_) return;
    // A child of the level's node, so the waiting instances go when the level does.
    holder_ = &level->GetNode().CreateChild("PlacementStock");
    // The kinds come from the abilities the deck's cards will have, so they are the ones it places.
    for (const Cards::CardSchema* schema : _schemas->GetAvailable()) {
        // Made only to read its kind and cost, then dropped at the end of the pass.
        const std::unique_ptr<Abilities::IAbility> ability =
            _abilities->Create(schema->AbilityType(), schema->Cost());
        if (const auto* units = dynamic_cast<const Abilities::DrawUnitsAbility*>(ability.get()))
            unitCosts_.emplace_back(units->ObjectType(), units->Cost());
        else if (const auto* obstacles = dynamic_cast<const Abilities::DrawObstaclesAbility*>(ability.get()))
            obstacleCosts_.emplace_back(obstacles->ObjectType(), obstacles->Cost());
    }
    // The energy the level will start with: the storage is filled only when play starts.
    SetTargets(_balance->UpgradeData().EnergyStatInfo().GetValue(Statistics::EnergyLevel()));
    // With no real budget limit, refilling runs until the targets are met, so this cost falls in
    // loading. It has to follow SetTargets, which names the kinds and the holder.
    _units->RefillStock(std::numeric_limits<int>::max());
    _obstacles->RefillStock(std::numeric_limits<int>::max());
    // Enemies spawn from the waves' routine, after the frame's updates: only late in the frame is
    // it known whether this one spawned.
    topUp_ = engine::Runtime::Current().AddHook(engine::FramePhase::LateUpdate, [this] { TopUp(); });
}

void PlacementStock::OnFrameUpdate() {
    // TopUp compares this stamp with the current frame, so topping up pauses whenever this method
    // is not called.
    updatedFrame_ = Now();
    // Targets only rise here: a maximum equal to or below the one last used leaves them as they
    // are.
    if (holder_ && _energy->MaxAmount() > energy_) SetTargets(_energy->MaxAmount());
}

void PlacementStock::TopUp() {
    // Only in the frames the level runs, as its systems do.
    if (!holder_ || updatedFrame_ != Now()) return;
    // Counted before the busy-frame check below, so a hold keeps its length through spawns and
    // placements; letting go resets it to 0.
    heldFrames_ = engine::Input::GetPointerHeld() ? heldFrames_ + 1 : 0;
    if (placedFrame_ == Now() || spawnedFrame_ == Now()) return;
    // A press holds building back for its first kMostFramesHeld frames only, so a pointer kept
    // down longer does not stop the stock from refilling.
    if (heldFrames_ > 0 && heldFrames_ <= kMostFramesHeld) return;
    // Both stocks share one frame budget; units come first and obstacles get what is left.
    const int left = kPiecesPerFrame - _units->RefillStock(kPiecesPerFrame);
    if (left > 0) _obstacles->RefillStock(left);
}

void PlacementStock::SetTargets(int energy) {
    energy_ = energy;
    engine::Node& holder = *holder_.Get();
    // How many of a kind the energy pays for: energy 10 at cost 3 gives 3, unless kMostOfAKind is
    // lower. A cost of zero or less sets no limit and must not be divided by, so it takes the cap.
    const auto count = [energy](int cost) {
        return cost > 0 ? std::min(energy / cost, kMostOfAKind) : kMostOfAKind;
    };
    for (const auto& [type, cost] : unitCosts_) _units->Stock(type, count(cost), holder);
    for (const auto& [type, cost] : obstacleCosts_) _obstacles->Stock(type, count(cost), holder);
}

}  // namespace Gameplay::Entities

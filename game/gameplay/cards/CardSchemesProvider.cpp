/*
 * Turns the card content file into schemas and picks those the player can use. ReadSchemes checks
 * each entry as it reads it, and the constructor adds fixed tables from unlockable types to
 * abilities. GetAvailable walks the unlock schedule, using those tables to get from an unlocked
 * entry to its schema.
 */
#include "game/gameplay/cards/CardSchemesProvider.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/storage/JsonView.h"
#include "engine/ui/SpriteArt.h"
#include "game/progression/GameBalanceConfig.h"

namespace Gameplay::Cards {

using Abilities::AbilityType;
using Entities::AgentType;
using Entities::ObstacleType;

namespace {

// Each value's own view is kept in a variable so that Fail reports against that value rather than
// the whole entry.
CardSchema ReadSchema(const engine::JsonView& view) {
    view.RequireOnly({"_cost", "_data", "_abilityType"});
    const engine::JsonView cost = view["_cost"];
    const int value = cost.Int();
    // Zero is accepted and makes a card whose placements are free.
    if (value < 0) cost.Fail("expected a cost of at least 0, got " + std::to_string(value));
    const engine::JsonView data = view["_data"];
    data.RequireOnly({"_icon"});
    const engine::JsonView iconView = data["_icon"];
    std::string icon = iconView.NonEmptyString();
    if (!engine::FindSpriteRecipe(icon)) iconView.Fail("no sprite named \"" + icon + "\"");
    // The cast relies on kAbilityTypeNames listing the names in enum order: "SpawnSpearUnits" is
    // at index 4, and SpawnSpearUnits is 4.
    const auto type = static_cast<AbilityType>(view["_abilityType"].Enum(std::vector<std::string_view>(
        Abilities::kAbilityTypeNames.begin(), Abilities::kAbilityTypeNames.end())));
    return CardSchema(value, CardData(std::move(icon)), type);
}

}  // namespace

std::vector<CardSchema> CardSchemesProvider::ReadSchemes(const std::string& file) {
    const auto json = engine::JsonView::LoadFile(file);
    const engine::JsonView root(json, file);
    root.RequireOnly({"_schemes"});
    std::vector<CardSchema> schemes;
    for (const engine::JsonView& item : root["_schemes"].Items()) schemes.push_back(ReadSchema(item));
    return schemes;
}

CardSchemesProvider CardSchemesProvider::Load(const std::string& file) {
    return CardSchemesProvider(ReadSchemes(file), GameBalanceConfig::Instance());
}

// A new agent, obstacle or defender type that appears in the unlock schedule needs a row in its
// table here, or AbilityTypeOf fails on it.
CardSchemesProvider::CardSchemesProvider(std::vector<CardSchema> schemes,
                                         const GameBalanceConfig& gameBalance)
    : _schemes(std::move(schemes)),
      _gameBalance(&gameBalance),
      _cachedAgentAbilityTypes{{AgentType::MeleeA, AbilityType::SpawnMeleeAUnits},
                               {AgentType::MeleeB, AbilityType::SpawnMeleeBUnits},
                               {AgentType::ArcherA, AbilityType::SpawnArcherAUnits},
                               {AgentType::ArcherB, AbilityType::SpawnArcherBUnits},
                               {AgentType::Spear, AbilityType::SpawnSpearUnits},
                               {AgentType::BerserkA, AbilityType::SpawnBerserkAUnits}},
      _cachedObstacleAbilityTypes{{ObstacleType::Fence, AbilityType::SpawnFenceObstacle},
                                  {ObstacleType::Stakes, AbilityType::SpawnStakesObstacle}},
      _cachedDefenderAbilityTypes{{Defenders::DefenderType::Mortar, AbilityType::SpawnMortarDefender}} {}

// A type missing from its table makes at() throw std::out_of_range, unlike kind None, which
// reaches the error at the end.
AbilityType CardSchemesProvider::AbilityTypeOf(const UnlockElement& element) const {
    switch (element.UnlockType()) {
        case UnlockType::Agent:
            return _cachedAgentAbilityTypes.at(element.AgentType());
        case UnlockType::Obstacle:
            return _cachedObstacleAbilityTypes.at(element.ObstacleType());
        case UnlockType::Defender:
            return _cachedDefenderAbilityTypes.at(element.DefenderType());
        case UnlockType::None:
            break;
    }
    throw engine::ArgumentOutOfRangeError("UnlockType", "Unlock element has no unlock type");
}

// The result points into _schemes, so the pointers are good only while this provider keeps its
// schemas.
std::vector<const CardSchema*> CardSchemesProvider::GetAvailable() const {
    std::vector<const CardSchema*> result;
    const Unlocker& unlocker = _gameBalance->UnitsUnlocker();
    for (const UnlockElement& element : unlocker.UnlockList()) {
        // Resolved before the unlock check, so an entry with no ability throws even if the player
        // has not reached it yet.
        const AbilityType abilityType = AbilityTypeOf(element);
        // Made afresh for each entry, so a type set for an earlier one cannot carry over.
        UnlockWish wish;
        switch (element.UnlockType()) {
            case UnlockType::Agent:
                wish.SetAgentType(element.AgentType());
                break;
            case UnlockType::Obstacle:
                wish.SetObstacleType(element.ObstacleType());
                break;
            // Only Defender gets here, as AbilityTypeOf has already thrown for None.
            default:
                wish.SetDefenderType(element.DefenderType());
                break;
        }
        if (!unlocker.IsUnlock(wish)) continue;
        const CardSchema* schema = nullptr;
        // The first match wins: if two schemas share an ability type, the later one in the file is
        // never picked.
        for (const CardSchema& candidate : _schemes)
            if (candidate.AbilityType() == abilityType) {
                schema = &candidate;
                break;
            }
        if (schema)
            result.push_back(schema);
        else
            engine::Log::Warning("No card schema for the unlocked ability type {}; it gets no card",
                                 Abilities::ToString(abilityType));
    }
    return result;
}

}  // namespace Gameplay::Cards

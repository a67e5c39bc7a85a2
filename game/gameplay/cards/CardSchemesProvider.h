#pragma once
// Every card schema of the game (content: cards/card_schemes.json) and which of them the player
// has: one per entry of the friendly unlock schedule whose type is unlocked at the saved player
// level, in schedule order.
//
//   {"_schemes": [{"_cost": 2, "_data": {"_icon": "cards/MeleeA"}, "_abilityType": "SpawnMeleeAUnits"}, ...]}
//
// Loading refuses a negative cost, an unknown ability type and a missing icon or one that names no
// sprite, naming the file and the JSON path.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/gameplay/cards/ICardSchemaProvider.h"
#include "game/gameplay/defenders/DefenderType.h"
#include "game/gameplay/entities/AgentType.h"
#include "game/gameplay/entities/factories/SharedConfigAsset.h"
#include "game/gameplay/obstacles/ObstacleType.h"

class GameBalanceConfig;
class UnlockElement;

namespace Gameplay::Cards {

class CardSchemesProvider final : public ICardSchemaProvider,
                                  public Entities::SharedConfigAsset<CardSchemesProvider> {
public:
    static constexpr std::string_view kContentFile = "cards/card_schemes.json";
    // Reads the schemas; the unlock schedule is the shared balance configuration's.
    static CardSchemesProvider Load(const std::string& file);
    static std::vector<CardSchema> ReadSchemes(const std::string& file);

    CardSchemesProvider(std::vector<CardSchema> schemes, const GameBalanceConfig& gameBalance);

    // Unlocked entries in schedule order. An unlocked type with no schema of its ability type is
    // skipped with a warning; an entry of kind None is an ArgumentOutOfRangeError.
    std::vector<const CardSchema*> GetAvailable() const override;

    const std::vector<CardSchema>& Schemes() const { return _schemes; }
    // The ability of an unlockable type (the fixed table); kind None: ArgumentOutOfRangeError.
    Abilities::AbilityType AbilityTypeOf(const UnlockElement& element) const;

private:
    std::vector<CardSchema> _schemes;
    const GameBalanceConfig* _gameBalance;
    std::map<Entities::AgentType, Abilities::AbilityType> _cachedAgentAbilityTypes;
    std::map<Entities::ObstacleType, Abilities::AbilityType> _cachedObstacleAbilityTypes;
    std::map<Defenders::DefenderType, Abilities::AbilityType> _cachedDefenderAbilityTypes;
};

}  // namespace Gameplay::Cards

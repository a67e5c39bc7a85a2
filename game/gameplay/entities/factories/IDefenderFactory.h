#pragma once
// Makes defenders of a kind at a point of the battlefield (the zone ability).
#include "engine/core/Vector3.h"
#include "game/gameplay/defenders/DefenderType.h"
namespace Defenders {
class Defender;
}

class GameBalanceConfig;

namespace Gameplay::Entities {

class IDefenderFactory {
public:
    virtual ~IDefenderFactory() = default;
    // A new, initialised defender at `position` (world space, no rotation, no parent), set up from
    // the balance configuration the factory was made with: `gameBalance` is not read. A kind
    // without a template is a key-not-found error and nothing is created.
    virtual Defenders::Defender& Create(Defenders::DefenderType type, engine::Vector3 position,
                                        const GameBalanceConfig& gameBalance) = 0;
};

}  // namespace Gameplay::Entities

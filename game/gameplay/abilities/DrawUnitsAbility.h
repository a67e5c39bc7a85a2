#pragma once
// Draws friendly units of one kind along the stroke. Units keep the rotation their factory gives.
#include "game/gameplay/abilities/DrawObjectsAbility.h"
#include "game/gameplay/entities/AgentType.h"
#include "game/gameplay/entities/factories/IUnitFactory.h"

namespace Gameplay::Entities {
class Unit;
}

namespace Gameplay::Abilities {

class DrawUnitsAbility final
    : public DrawObjectsAbility<Entities::Unit, Entities::AgentType, Entities::IUnitFactory> {
public:
    using DrawObjectsAbility::DrawObjectsAbility;
    // Logs "Drawed {0} units" and forgets the stroke.
    void EndDrawing(engine::Vector3 point) override;
};

}  // namespace Gameplay::Abilities

/*
 * Ends a unit stroke, logging the number of placements before EndStroke empties the list that
 * holds it.
 */
#include "game/gameplay/abilities/DrawUnitsAbility.h"

#include "engine/core/Log.h"
#include "game/gameplay/entities/Unit.h"

namespace Gameplay::Abilities {

void DrawUnitsAbility::EndDrawing(engine::Vector3) {
    engine::Log::Message("Drawed {0} units", _current.size());
    EndStroke();
}

}  // namespace Gameplay::Abilities

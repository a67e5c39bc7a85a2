/*
 * Registers the obstacle components by name, so content data can create them and fill their
 * editor-set members. Each Field ties a key to a member, either directly through a member pointer
 * or through a lambda that converts the value first.
 */
#include "game/gameplay/entities/ContentFields.h"
#include "game/gameplay/entities/EntityComponents.h"
#include "game/gameplay/entities/Health.h"
#include "game/gameplay/entities/UnitDetector.h"
#include "game/gameplay/obstacles/EnemyDestination.h"
#include "game/gameplay/obstacles/Obstacle.h"
#include "game/gameplay/obstacles/Shelter.h"
#include "game/gameplay/obstacles/StakesAttacker.h"

namespace Gameplay::Entities {

void RegisterObstacleComponents() {
    using engine::BuildContext;
    using engine::JsonView;
    namespace F = ContentFields;
    auto& registry = engine::ComponentRegistry::Instance();

    registry.Register<Obstacle>("Obstacle")
        .Field("_health", &Obstacle::_health)
        .Field("_modelContainer", &Obstacle::_modelContainer);
    // The interval is read as a positive number because DamageRoutine waits that long between
    // pulses in an endless loop.
    registry.Register<StakesAttacker>("StakesAttacker")
        .Field("_detector", &StakesAttacker::_detector)
        .Field("_attackInterval", [](StakesAttacker& s, const JsonView& v,
                                     BuildContext&) { s._attackInterval = F::PositiveFloat(v); })
        .Field("_damage",
               [](StakesAttacker& s, const JsonView& v, BuildContext&) { s._damage = F::NonNegativeInt(v); });
    registry.Register<Shelter>("Shelter")
        .Field("_health", &Shelter::_health)
        .Field("_enemyDestination", &Shelter::_enemyDestination);
    registry.Register<EnemyDestination>("EnemyDestination")
        .Field("_width", [](EnemyDestination& d, const JsonView& v, BuildContext&) {
            // Zero shrinks the segment to its centre. A negative width would send clamped points
            // to the opposite end, since GetClosestPoint squares the half width in its test but
            // not in the clamp.
            d._width = F::NonNegativeFloat(v);
        });
}

}  // namespace Gameplay::Entities

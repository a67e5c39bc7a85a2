/*
 * Fills the brain tables with one creator per kind, each unpacking the context into the
 * constructor arguments its brain class needs. It must run before AgentBrainTable::Create is asked
 * for a brain.
 */
#include "game/gameplay/entities/brains/RegisterBrains.h"

#include "game/gameplay/entities/brains/AgentBrainTable.h"
#include "game/gameplay/entities/brains/EnemyBrain.h"
#include "game/gameplay/entities/brains/MortarBrain.h"
#include "game/gameplay/entities/brains/UnitMovableBrain.h"
#include "game/gameplay/entities/brains/UnitNonMovableBrain.h"

namespace Gameplay::Entities {

void RegisterBrains() {
    // The lambdas capture nothing, which is what lets them convert to the plain function pointer
    // BrainCreator; whatever a brain needs has to arrive through the context.
    AgentBrainTable::Register(
        BrainKind::UnitMovable, [](const BrainContext& c) -> std::unique_ptr<AgentBrain> {
            return std::make_unique<UnitMovableBrain>(c.owner, c.detector, c.attackRange);
        });
    AgentBrainTable::Register(BrainKind::UnitNonMovable,
                              [](const BrainContext& c) -> std::unique_ptr<AgentBrain> {
                                  return std::make_unique<UnitNonMovableBrain>(c.owner, c.detector);
                              });
    AgentBrainTable::Register(BrainKind::EnemyMelee,
                              [](const BrainContext& c) -> std::unique_ptr<AgentBrain> {
                                  // Enemy brains take the Shelter between owner and detector, and
                                  // no attack range.
                                  return std::make_unique<EnemyMeleeBrain>(c.owner, c.shelter, c.detector);
                              });
    AgentBrainTable::Register(BrainKind::EnemyArcher,
                              [](const BrainContext& c) -> std::unique_ptr<AgentBrain> {
                                  return std::make_unique<EnemyArcherBrain>(c.owner, c.shelter, c.detector);
                              });
    // The mortar's creator goes into the defenders' separate table, keyed by DefenderType.
    Defenders::RegisterMortarBrain();
}

}  // namespace Gameplay::Entities

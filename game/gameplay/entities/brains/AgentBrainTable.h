#pragma once
// Which brain an agent of each type and side gets, and the hook through which the brain classes
// make themselves available:
//
//   type       unit brain                      enemy brain
//   MeleeA     UnitMovable (attack range 3)    EnemyMelee
//   ArcherA    UnitNonMovable                  EnemyArcher
//   ArcherB    UnitNonMovable                  EnemyArcher  (the friendly archer's behaviour, aimed at the
//   other side) MeleeB     UnitMovable (attack range 3)    EnemyMelee   (likewise) Spear      UnitMovable
//   (attack range 3)    rejected BerserkA   UnitMovable (attack range 3)    rejected
//
// "Rejected" is an argument-out-of-range error for "agentType" carrying the value.
#include <array>
#include <memory>

#include "game/gameplay/entities/AgentType.h"
#include "game/gameplay/entities/brains/AgentBrain.h"

namespace Gameplay::Entities {

class Agent;
class DamageableDetector;
class Shelter;

enum class BrainKind : int { UnitMovable, UnitNonMovable, EnemyMelee, EnemyArcher, Count };

struct BrainSpec {
    BrainKind kind;
    float attackRange;  // world units; movable units only
};

// What a brain is made with: the owner, its detector, and the Shelter for enemy brains.
struct BrainContext {
    Agent& owner;
    DamageableDetector& detector;
    Shelter* shelter;
    float attackRange;
};

using BrainCreator = std::unique_ptr<AgentBrain> (*)(const BrainContext& context);

class AgentBrainTable {
public:
    static BrainSpec ForUnit(AgentType agentType);
    static BrainSpec ForEnemy(AgentType agentType);

    // The brain classes register their makers here once at start-up.
    static void Register(BrainKind kind, BrainCreator creator);
    static bool IsRegistered(BrainKind kind);
    // Makes the brain; a kind nobody registered is an invalid-operation error.
    static std::unique_ptr<AgentBrain> Create(const BrainSpec& spec, const BrainContext& context);

    static const char* Name(BrainKind kind);

private:
    static std::array<BrainCreator, static_cast<int>(BrainKind::Count)>& Creators();
};

}  // namespace Gameplay::Entities

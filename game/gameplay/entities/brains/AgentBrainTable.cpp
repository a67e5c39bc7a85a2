/*
 * Maps an agent's type and side to a brain kind, then turns that kind into a brain through an
 * array of creator functions indexed by BrainKind. ForUnit and ForEnemy make the choice; Create
 * looks the kind up in the array that Register fills, so a kind has to be registered before a
 * brain of it is created.
 */
#include "game/gameplay/entities/brains/AgentBrainTable.h"

#include <fmt/format.h>

#include "engine/core/Errors.h"

namespace Gameplay::Entities {

namespace {

constexpr float kMeleeAttackRange = 3.0f;

[[noreturn]] void Reject(AgentType agentType) {
    throw engine::ArgumentOutOfRangeError(
        "agentType", fmt::format("Specified argument was out of the range of valid values. (Parameter "
                                 "'agentType')\nActual value was {}.",
                                 ToString(agentType)));
}

}  // namespace

BrainSpec AgentBrainTable::ForUnit(AgentType agentType) {
    switch (agentType) {
        case AgentType::ArcherA:
        case AgentType::ArcherB:
            // The range is 0 because the creator registered for this kind takes no attack range.
            return {BrainKind::UnitNonMovable, 0.0f};
        case AgentType::MeleeA:
        case AgentType::MeleeB:
        case AgentType::Spear:
        case AgentType::BerserkA:
            return {BrainKind::UnitMovable, kMeleeAttackRange};
    }
    // Reached by a type with no case above, including a number outside the enum; Reject throws, so
    // no return follows.
    Reject(agentType);
}

BrainSpec AgentBrainTable::ForEnemy(AgentType agentType) {
    switch (agentType) {
        case AgentType::MeleeA:
        case AgentType::MeleeB:
            return {BrainKind::EnemyMelee, 0.0f};
        case AgentType::ArcherA:
        case AgentType::ArcherB:
            return {BrainKind::EnemyArcher, 0.0f};
        case AgentType::Spear:
        case AgentType::BerserkA:
            break;
    }
    Reject(agentType);
}

// The array is built on the first call, so it is ready however early Register runs. The empty
// braces make the slots start null, which is what IsRegistered and Create test for.
std::array<BrainCreator, static_cast<int>(BrainKind::Count)>& AgentBrainTable::Creators() {
    static std::array<BrainCreator, static_cast<int>(BrainKind::Count)> creators{};
    return creators;
}

// A second registration replaces the first. Count is not a valid kind here: it equals 4, while the
// slots run from 0 to 3.
void AgentBrainTable::Register(BrainKind kind, BrainCreator creator) {
    Creators()[static_cast<int>(kind)] = creator;
}

bool AgentBrainTable::IsRegistered(BrainKind kind) {
    return Creators()[static_cast<int>(kind)] != nullptr;
}

// spec.attackRange is not read: the creator sees only the context, so the caller must put the
// range in context.attackRange.
std::unique_ptr<AgentBrain> AgentBrainTable::Create(const BrainSpec& spec, const BrainContext& context) {
    BrainCreator creator = Creators()[static_cast<int>(spec.kind)];
    if (!creator)
        throw engine::InvalidOperationError(
            fmt::format("No brain class was registered for {}", Name(spec.kind)));
    return creator(context);
}

const char* AgentBrainTable::Name(BrainKind kind) {
    switch (kind) {
        case BrainKind::UnitMovable:
            return "UnitMovableBrain";
        case BrainKind::UnitNonMovable:
            return "UnitNonMovableBrain";
        case BrainKind::EnemyMelee:
            return "EnemyMeleeBrain";
        case BrainKind::EnemyArcher:
            return "EnemyArcherBrain";
        case BrainKind::Count:
            break;
    }
    return "?";
}

}  // namespace Gameplay::Entities

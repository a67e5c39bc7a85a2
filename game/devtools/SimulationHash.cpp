/*
 * Feeds the state of the running battle into one FNV-1a hash in a fixed order: units, enemies,
 * energy, money, random state. The result depends on that order and on the order of the agent
 * lists, so adding, dropping or moving a value changes the numbers and makes them incomparable
 * with earlier ones.
 */
#include "game/devtools/SimulationHash.h"

#include "engine/core/Fnv1a.h"
#include "engine/core/Random.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/KeyValueStore.h"
#include "game/gameplay/abilities/IEnergyStorage.h"
#include "game/gameplay/entities/Enemy.h"
#include "game/gameplay/entities/Health.h"
#include "game/gameplay/entities/Unit.h"
#include "game/infrastructure/installers/LevelContext.h"
#include "game/progression/Constants.h"

namespace DevTools {

namespace {
template <class T>
void AddAgents(engine::Fnv1a& h, const std::vector<T*>& agents) {
    // The count marks where a list ends: two units and one enemy hash differently from one unit
    // and two enemies with the same values.
    h.Add(static_cast<std::uint64_t>(agents.size()));
    for (const T* agent : agents) {
        h.Add(static_cast<int>(agent->AgentType()));
        const engine::Vector3 p = agent->GetNode().Position();
        h.Add(p.x);
        h.Add(p.y);
        h.Add(p.z);
        const Gameplay::Entities::Health* health = agent->Health();
        // -1 keeps an agent without health apart from one whose health is 0.
        h.Add(health ? health->Amount() : -1);
        h.Add(static_cast<int>(agent->GetNode().ActiveInHierarchy()));
    }
}
}  // namespace

std::uint64_t SimulationHash(engine::Runtime& runtime) {
    engine::Fnv1a h;
    AddAgents(h, Gameplay::Entities::Unit::List);
    AddAgents(h, Gameplay::Entities::Enemy::List);
    // Stays -1 when the level, its scope or the storage is missing, which differs from an energy
    // of 0.
    int energy = -1;
    if (auto* level = runtime.Scenes().FindFirstObjectOfType<Infrastructure::Installers::LevelContext>(true))
        if (auto* scope = level->Scope())
            if (auto* storage = scope->TryResolve<Gameplay::Abilities::IEnergyStorage>())
                energy = storage->Amount();
    h.Add(energy);
    const std::string moneyKey = std::string(Constants::SavableValuePrefix::INT_DATA_VALUE) + "Money";
    h.Add(engine::KeyValueStore::HasCurrent() ? engine::KeyValueStore::Current().GetInt(moneyKey) : -1);
    // An extra random draw shows up here at once, even before it alters an agent.
    for (std::uint32_t word : engine::Random::Global().State()) h.Add(static_cast<std::uint64_t>(word));
    return h.Value();
}

}  // namespace DevTools

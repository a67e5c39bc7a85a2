#include "game/devtools/SimulationHash.h"

#include <bit>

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
struct Fnv1a {
    std::uint64_t value = 1469598103934665603ull;
    void Add(std::uint64_t word) {
        for (int i = 0; i < 8; ++i) {
            value ^= (word >> (8 * i)) & 0xff;
            value *= 1099511628211ull;
        }
    }
    void Add(float f) { Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(f))); }
    void Add(int i) { Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(i))); }
};

template <class T>
void AddAgents(Fnv1a& h, const std::vector<T*>& agents) {
    h.Add(static_cast<std::uint64_t>(agents.size()));
    for (const T* agent : agents) {
        h.Add(static_cast<int>(agent->AgentType()));
        const engine::Vector3 p = agent->GetNode().Position();
        h.Add(p.x);
        h.Add(p.y);
        h.Add(p.z);
        const Gameplay::Entities::Health* health = agent->Health();
        h.Add(health ? health->Amount() : -1);
        h.Add(static_cast<int>(agent->GetNode().ActiveInHierarchy()));
    }
}
}  // namespace

std::uint64_t SimulationHash(engine::Runtime& runtime) {
    Fnv1a h;
    AddAgents(h, Gameplay::Entities::Unit::List);
    AddAgents(h, Gameplay::Entities::Enemy::List);
    int energy = -1;
    if (auto* level = runtime.Scenes().FindFirstObjectOfType<Infrastructure::Installers::LevelContext>(true))
        if (auto* scope = level->Scope())
            if (auto* storage = scope->TryResolve<Gameplay::Abilities::IEnergyStorage>())
                energy = storage->Amount();
    h.Add(energy);
    const std::string moneyKey = std::string(Constants::SavableValuePrefix::INT_DATA_VALUE) + "Money";
    h.Add(engine::KeyValueStore::HasCurrent() ? engine::KeyValueStore::Current().GetInt(moneyKey) : -1);
    for (std::uint32_t word : engine::Random::Global().State()) h.Add(static_cast<std::uint64_t>(word));
    return h.value;
}

}  // namespace DevTools

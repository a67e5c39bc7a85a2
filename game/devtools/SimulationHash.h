#pragma once
// One number for what the running simulation holds, to compare runs frame by frame (same seed,
// content and input must give the same numbers, in every build): every unit and enemy (kind,
// position, health, active), the level's energy, the player's money and the state of the seeded
// random numbers. Positions are hashed bit for bit: any drift at all shows.
#include <cstdint>

namespace engine {
class Runtime;
}

namespace DevTools {

std::uint64_t SimulationHash(engine::Runtime& runtime);

}  // namespace DevTools

#pragma once
// Registers the wave components content names: "EnemyWaveSystem" (with its "_waves"),
// "EnemySpawnPoint", "PointerSystem" and "Pointer"; and the wave system's Construct.
namespace Gameplay {

void RegisterWaveComponents();

}  // namespace Gameplay

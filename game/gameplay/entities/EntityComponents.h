#pragma once
// Content registration of the fighters' components (field tables and Construct injection), and of
// the obstacles and the Shelter. Values that would break the fight (negative or non-finite health,
// damage, radii, intervals) fail the load, naming the file and the JSON path.
namespace Gameplay::Entities {

void RegisterEntityComponents();
void RegisterObstacleComponents();

}  // namespace Gameplay::Entities

#pragma once
// Content registration of the attackers, weapons and projectiles, and of the defenders with the
// mortar's parts. Damage below 0, radii below 0 and speeds that are not above 0 (or any of them
// not finite) fail the load, naming the file and the JSON path.
namespace Gameplay::Entities {

void RegisterAttackerComponents();

}  // namespace Gameplay::Entities

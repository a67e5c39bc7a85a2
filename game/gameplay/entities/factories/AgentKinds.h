#pragma once
// Which fighter kinds each side fields. Every kind is a friendly unit; Spear and BerserkA have no
// enemy brain (the enemy initialisation rejects them), so the enemy tables leave them out.
#include <array>

#include "game/gameplay/defenders/DefenderType.h"
#include "game/gameplay/entities/AgentType.h"
#include "game/gameplay/obstacles/ObstacleType.h"

namespace Gameplay::Entities {

inline constexpr std::array<AgentType, 6> kUnitAgentTypes{AgentType::MeleeA,  AgentType::ArcherA,
                                                          AgentType::ArcherB, AgentType::MeleeB,
                                                          AgentType::Spear,   AgentType::BerserkA};
inline constexpr std::array<AgentType, 4> kEnemyAgentTypes{AgentType::MeleeA, AgentType::ArcherA,
                                                           AgentType::ArcherB, AgentType::MeleeB};
inline constexpr std::array<ObstacleType, 2> kObstacleTypes{ObstacleType::Fence, ObstacleType::Stakes};
inline constexpr std::array<Defenders::DefenderType, 1> kDefenderTypes{Defenders::DefenderType::Mortar};

}  // namespace Gameplay::Entities

#include "game/GameComponents.h"

#include "engine/runtime/ComponentRegistry.h"
#include "game/gameplay/entities/EntityComponents.h"
#include "game/gameplay/entities/attackers/AttackerComponents.h"
#include "game/gameplay/entities/brains/RegisterBrains.h"
#include "game/infrastructure/Loader.h"
#include "game/progression/WorldComponents.h"

namespace game {

void RegisterGameComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<Loader>("Loader");
    Gameplay::Entities::RegisterEntityComponents();
    Gameplay::Entities::RegisterObstacleComponents();
    RegisterWorldComponents();
    Gameplay::Entities::RegisterAttackerComponents();
    Gameplay::Entities::RegisterBrains();
}

}  // namespace game

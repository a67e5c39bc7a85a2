#include "game/gameplay/waves/EnemyWaveSystem.h"

namespace Gameplay {

void EnemyWaveSystem::OnLevelLoaded() {
    running_ = false;
}

void EnemyWaveSystem::OnLevelStarted() {
    running_ = true;
}

void EnemyWaveSystem::OnLevelFinished() {
    running_ = false;
}

}  // namespace Gameplay

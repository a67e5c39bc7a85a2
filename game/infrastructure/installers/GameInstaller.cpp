/*
 * Hands the shared balance configuration object to the game container, so the container does not
 * create its own.
 */
#include "game/infrastructure/installers/GameInstaller.h"

#include "game/progression/GameBalanceConfig.h"

namespace Infrastructure::Installers {

void GameInstaller::InstallBindings(engine::di::Container& container) {
    container.Bind<GameBalanceConfig>().FromInstance(GameBalanceConfig::Instance()).AsSingle();
}

}  // namespace Infrastructure::Installers

/*
 * Puts the link maps, the icon maps and the card schemes provider into the game container.
 * InstallBindings sends each through BindShared, which fetches the instance while binding, so the
 * first one that throws stops those after it.
 */
#include "game/infrastructure/installers/ConfigsInstaller.h"

#include "game/gameplay/cards/CardSchemesProvider.h"
#include "game/gameplay/entities/factories/DefenderIconsMap.h"
#include "game/gameplay/entities/factories/DefenderLinksMap.h"
#include "game/gameplay/entities/factories/EntityIconsMap.h"
#include "game/gameplay/entities/factories/EntityLinksMap.h"
#include "game/gameplay/entities/factories/ObstacleIconsMap.h"
#include "game/gameplay/entities/factories/ObstacleLinksMap.h"

namespace Infrastructure::Installers {

namespace {
template <class Asset>
void BindShared(engine::di::Container& container) {
    // Instance() reads the asset's content now, so a broken file fails when the game scope is built.
    container.Bind<Asset>().FromInstance(Asset::Instance());
}
}  // namespace

void ConfigsInstaller::InstallBindings(engine::di::Container& container) {
    using namespace Gameplay::Entities;
    BindShared<EntityLinksMap>(container);
    BindShared<ObstacleLinksMap>(container);
    BindShared<DefenderLinksMap>(container);
    BindShared<EntityIconsMap>(container);
    BindShared<ObstacleIconsMap>(container);
    BindShared<DefenderIconsMap>(container);
    // Bound here under its concrete type; LevelInstaller binds the same shared instance as
    // ICardSchemaProvider in the level scope.
    BindShared<Gameplay::Cards::CardSchemesProvider>(container);
}

}  // namespace Infrastructure::Installers

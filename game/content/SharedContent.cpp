/*
 * Calls Instance() on each shared content asset, so that their content is read at a moment the
 * program chooses and not at first use during play. The returned references are dropped because
 * only the loading matters here.
 */
#include "game/content/SharedContent.h"

#include "game/gameplay/entities/factories/DefenderDataProvider.h"
#include "game/gameplay/entities/factories/DefenderIconsMap.h"
#include "game/gameplay/entities/factories/DefenderLinksMap.h"
#include "game/gameplay/entities/factories/EntityIconsMap.h"
#include "game/gameplay/entities/factories/EntityLinksMap.h"
#include "game/gameplay/entities/factories/ObstacleDataProvider.h"
#include "game/gameplay/entities/factories/ObstacleIconsMap.h"
#include "game/gameplay/entities/factories/ObstacleLinksMap.h"
#include "game/gameplay/entities/factories/UnitDataProvider.h"
#include "game/infrastructure/ScenesContainer.h"
#include "game/infrastructure/TemplatesContainer.h"
#include "game/progression/GameBalanceConfig.h"
#include "game/publisher/VelmoraSettings.h"

namespace game {

void LoadSharedContent() {
    using namespace Gameplay::Entities;
    // An exception from one asset ends the sequence and the later ones are not reached. With
    // several broken assets the order decides which fault is reported: the balance comes first,
    // the publisher settings last.
    GameBalanceConfig::Instance();
    Infrastructure::ScenesContainer::Instance();
    Infrastructure::TemplatesContainer::Instance();
    UnitDataProvider::Instance();
    ObstacleDataProvider::Instance();
    DefenderDataProvider::Instance();
    EntityLinksMap::Instance();
    ObstacleLinksMap::Instance();
    DefenderLinksMap::Instance();
    EntityIconsMap::Instance();
    ObstacleIconsMap::Instance();
    DefenderIconsMap::Instance();
    Publisher::VelmoraSettings::Instance();
}

}  // namespace game

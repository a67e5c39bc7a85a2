#include "game/infrastructure/installers/LevelInstaller.h"

#include "engine/core/Log.h"
#include "engine/runtime/Node.h"
#include "game/gameplay/abilities/AbilityFactory.h"
#include "game/gameplay/abilities/AbilityPlacements.h"
#include "game/gameplay/abilities/EnergyStorage.h"
#include "game/gameplay/abilities/UnitPlacementLayerMask.h"
#include "game/gameplay/cards/CardSchemesProvider.h"
#include "game/gameplay/cards/DeckFactory.h"
#include "game/gameplay/entities/factories/DefenderDataProvider.h"
#include "game/gameplay/entities/factories/DefenderFactory.h"
#include "game/gameplay/entities/factories/EnemyFactory.h"
#include "game/gameplay/entities/factories/ObstacleDataProvider.h"
#include "game/gameplay/entities/factories/ObstacleFactory.h"
#include "game/gameplay/entities/factories/PlacementStock.h"
#include "game/gameplay/entities/factories/UnitDataProvider.h"
#include "game/gameplay/entities/factories/UnitFactory.h"
#include "game/gameplay/level/GameLevelSystem.h"
#include "game/gameplay/level/Level.h"
#include "game/gameplay/level/LevelStatistics.h"
#include "game/gameplay/obstacles/Shelter.h"
#include "game/gameplay/waves/EnemySpawnSystem.h"
#include "game/gameplay/waves/EnemyWaveSystem.h"
#include "game/progression/EarningsSystem.h"
#include "game/progression/WorldConfigurator.h"

namespace Infrastructure::Installers {

void LevelInstaller::InstallBindings(engine::di::Container& container) {
    container.Bind<Gameplay::Abilities::UnitPlacementLayerMask>().FromValue(
        Gameplay::Abilities::UnitPlacementLayerMask{_unitPlacementLayerMask});

    // The Shelter of the season the configurator makes current now. Without a configurator the
    // Shelter stays unbound, so building the scope names it as the missing dependency.
    if (WorldConfigurator* world = _worldConfigurator.Get()) {
        world->UpdateLinks();
        container.Bind<Gameplay::Entities::Shelter>().FromInstance(world->CurrentShelter());
    } else {
        engine::Log::Error("Level '{}' has no world configurator set on its installer", GetNode().Name());
    }

    // The level the factories' units, obstacles and defenders belong to, so they go with it.
    if (auto* level = GetNode().GetComponent<Gameplay::Level>())
        container.Bind<Gameplay::Level>().FromInstance(*level);

    // The level's energy account, empty until the level starts.
    container.BindInterfacesTo<Gameplay::Abilities::EnergyStorage, Gameplay::Abilities::IEnergyStorage>()
        .AsSingle();
    // What the level's cards place, reported by every ability its ability factory makes.
    container.Bind<Gameplay::Abilities::AbilityPlacements>().AsSingle();

    using namespace Gameplay::Entities;
    container.Bind<IUnitDataProvider>().FromInstance(UnitDataProvider::Instance());
    container.Bind<IObstacleDataProvider>().FromInstance(ObstacleDataProvider::Instance());
    container.Bind<IDefenderDataProvider>().FromInstance(DefenderDataProvider::Instance());
    container.Bind<Gameplay::Cards::ICardSchemaProvider>().FromInstance(
        Gameplay::Cards::CardSchemesProvider::Instance());

    // The per-level systems the level fans its phases out to, in this order.
    container.BindInterfacesAndSelfTo<GameLevelSystem, Infrastructure::Systems::ISystem>()
        .AsSingle()
        .NonLazy();
    container.BindInterfacesAndSelfTo<EarningsSystem, Infrastructure::Systems::ISystem>()
        .AsSingle()
        .NonLazy();
    container.BindInterfacesAndSelfTo<Gameplay::LevelStatistics, Infrastructure::Systems::ISystem>()
        .AsSingle()
        .NonLazy();

    // Made with the scope, so a broken entity template fails when the level is set up; each gets
    // this scope as its instantiator, so what it builds (enemies: their Shelter) is injected from it.
    container.BindInterfacesAndSelfTo<UnitFactory, IUnitFactory>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<ObstacleFactory, IObstacleFactory>().AsSingle().NonLazy();
    container.BindInterfacesTo<DefenderFactory, IDefenderFactory>().AsSingle().NonLazy();
    container.BindInterfacesTo<Gameplay::Abilities::AbilityFactory, Gameplay::Abilities::IAbilityFactory>()
        .AsSingle()
        .NonLazy();
    container.BindInterfacesTo<Gameplay::Cards::DeckFactory, Gameplay::Cards::IDeckFactory>()
        .AsSingle()
        .NonLazy();
    container.BindInterfacesTo<EnemyFactory, IEnemyFactory>().AsSingle().NonLazy();
    // What the deck's cards place, built ahead so a stroke only wakes it.
    container.BindInterfacesAndSelfTo<PlacementStock, Infrastructure::Systems::ISystem>()
        .AsSingle()
        .NonLazy();

    container.Bind<Gameplay::EnemySpawnSystem>().AsSingle();
    // The wave system is not an ISystem binding: the level appends it to its systems itself.
    if (Gameplay::EnemyWaveSystem* waves = _enemyWaveSystem.Get())
        container.Bind<Gameplay::EnemyWaveSystem>().FromInstance(*waves);
    else
        engine::Log::Error("Level '{}' has no wave system set on its installer", GetNode().Name());
}

}  // namespace Infrastructure::Installers

// The scopes: the game scope built with the game scene, one level scope per level that holds the
// level's systems and dies with it.
#include <gtest/gtest.h>

#include "game/gameplay/entities/factories/PlacementStock.h"

#include "game/gameplay/level/GameLevelSystem.h"
#include "game/gameplay/level/LevelStatistics.h"

#include <algorithm>

#include "engine/runtime/Object.h"
#include "game/gameplay/entities/Enemy.h"
#include "game/gameplay/entities/Unit.h"
#include "game/gameplay/entities/factories/DefenderDataProvider.h"
#include "game/gameplay/entities/factories/DefenderIconsMap.h"
#include "game/gameplay/entities/factories/DefenderLinksMap.h"
#include "game/gameplay/entities/factories/EntityIconsMap.h"
#include "game/gameplay/entities/factories/EntityLinksMap.h"
#include "game/gameplay/entities/factories/IDefenderFactory.h"
#include "game/gameplay/entities/factories/IEnemyFactory.h"
#include "game/gameplay/entities/factories/IObstacleFactory.h"
#include "game/gameplay/entities/factories/IUnitFactory.h"
#include "game/gameplay/entities/factories/ObstacleDataProvider.h"
#include "game/gameplay/entities/factories/ObstacleIconsMap.h"
#include "game/gameplay/entities/factories/ObstacleLinksMap.h"
#include "game/gameplay/entities/factories/UnitDataProvider.h"
#include "game/gameplay/level/Level.h"
#include "game/gameplay/obstacles/Shelter.h"
#include "game/gameplay/waves/EnemyWaveSystem.h"
#include "game/infrastructure/installers/GameContext.h"
#include "game/infrastructure/installers/LevelContext.h"
#include "game/progression/EarningsSystem.h"
#include "game/progression/GameBalanceConfig.h"
#include "game/progression/WorldConfigurator.h"
#include "tests/game/levelflow/LevelFlowFixture.h"

namespace levelflow {
namespace {

using Infrastructure::LevelManagerBaseType;
using Infrastructure::Systems::IFrameUpdateHandler;
using Infrastructure::Systems::ISystem;

engine::di::Container& LevelScope(LevelFlowFixture& f) {
    return *f.CurrentLevel().GetNode().GetComponent<Infrastructure::Installers::LevelContext>()->Scope();
}

class LevelScopes : public ::testing::TestWithParam<LevelManagerBaseType> {};

TEST_P(LevelScopes, BindingsOrderSharingAndEagerCreation) {
    LevelFlowFixture f({.kind = GetParam(), .testSystems = true});
    f.WaitForLoad();
    engine::di::Container& level = LevelScope(f);
    engine::di::Container* game = Infrastructure::Installers::GameContext::Current();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(level.Parent(), game);

    // Created when the scope was built, before anybody asked for them.
    EXPECT_EQ(RecordingSystem::log[0], "A.created");
    EXPECT_EQ(RecordingSystem::log[1], "B.created");
    EXPECT_EQ(RecordingSystem::created, 2);

    // Resolve-all keeps binding order (the level installer's systems, then the test's); every
    // contract of one binding is one object.
    std::vector<ISystem*> all = level.ResolveAll<ISystem>();
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[0], static_cast<ISystem*>(&level.Resolve<GameLevelSystem>()));
    EXPECT_EQ(all[1], static_cast<ISystem*>(&level.Resolve<EarningsSystem>()));
    EXPECT_EQ(all[2], static_cast<ISystem*>(&level.Resolve<Gameplay::LevelStatistics>()));
    EXPECT_EQ(all[3], static_cast<ISystem*>(&level.Resolve<Gameplay::Entities::PlacementStock>()));
    auto& a = level.Resolve<SystemA>();
    EXPECT_EQ(all[4], static_cast<ISystem*>(&a));
    EXPECT_EQ(all[5], static_cast<ISystem*>(&level.Resolve<SystemB>()));
    EXPECT_EQ(level.ResolveAll<IFrameUpdateHandler>()[0], static_cast<IFrameUpdateHandler*>(&a));
    EXPECT_EQ(RecordingSystem::created, 2) << "resolving created nothing new";

    // The game scope's balance is the shared instance; the Shelter is the configurator's choice.
    EXPECT_EQ(&level.Resolve<GameBalanceConfig>(), &GameBalanceConfig::Instance());
    auto* world = f.CurrentLevel().GetNode().GetComponent<WorldConfigurator>();
    EXPECT_EQ(&level.Resolve<Gameplay::Entities::Shelter>(), &world->CurrentShelter());
    EXPECT_EQ(&level.Resolve<Gameplay::EnemyWaveSystem>(), &f.Waves());
    EXPECT_FALSE(game->HasBinding<ISystem>()) << "nothing of a level is in the game scope";
}

// The game scope holds the shared entity tables; each level its own data-provider bindings and
// factories, made with the scope and building through it.
TEST_P(LevelScopes, EntityTablesFactoriesAndProviders) {
    using namespace Gameplay::Entities;
    LevelFlowFixture f({.kind = GetParam()});
    f.WaitForLoad();
    engine::di::Container& game = *Infrastructure::Installers::GameContext::Current();
    EXPECT_EQ(&game.Resolve<EntityLinksMap>(), &EntityLinksMap::Instance());
    EXPECT_EQ(&game.Resolve<ObstacleLinksMap>(), &ObstacleLinksMap::Instance());
    EXPECT_EQ(&game.Resolve<DefenderLinksMap>(), &DefenderLinksMap::Instance());
    EXPECT_EQ(&game.Resolve<EntityIconsMap>(), &EntityIconsMap::Instance());
    EXPECT_EQ(&game.Resolve<ObstacleIconsMap>(), &ObstacleIconsMap::Instance());
    EXPECT_EQ(&game.Resolve<DefenderIconsMap>(), &DefenderIconsMap::Instance());
    EXPECT_FALSE(game.HasBinding<IUnitFactory>());
    EXPECT_FALSE(game.HasBinding<IUnitDataProvider>());

    // Builds one of each kind through the current level's factories; returns the enemy.
    auto populate = [&f]() -> Enemy& {
        engine::di::Container& level = LevelScope(f);
        EXPECT_EQ(&level.Resolve<IUnitDataProvider>(), &UnitDataProvider::Instance());
        EXPECT_EQ(&level.Resolve<IObstacleDataProvider>(), &ObstacleDataProvider::Instance());
        EXPECT_EQ(&level.Resolve<IDefenderDataProvider>(), &DefenderDataProvider::Instance());
        EXPECT_EQ(&level.Resolve<GameBalanceConfig>(), &GameBalanceConfig::Instance());
        const GameBalanceConfig& balance = level.Resolve<GameBalanceConfig>();
        level.Resolve<IUnitFactory>().Create(AgentType::MeleeA, {0, 0, 0}, balance);
        level.Resolve<IObstacleFactory>().Create(ObstacleType::Fence, {2, 0, 0}, balance);
        level.Resolve<IDefenderFactory>().Create(Defenders::DefenderType::Mortar, {-2, 0, 0}, balance);
        engine::Node& spawn = *f.Waves().GetNode().Child(0);
        return level.Resolve<IEnemyFactory>().Create(AgentType::MeleeA, spawn, balance);
    };

    Enemy& first = populate();
    // The enemy got the level's Shelter through the level scope.
    EXPECT_EQ(first.Shelter(), &LevelScope(f).Resolve<Shelter>());
    f.Frames(3);
    const engine::ObjectId firstEnemy = first.Id();

    f.UI().OnTapToPlayClicked.Raise();
    f.Lose();
    f.UI().OnRestartOnLoseClicked.Raise();
    f.WaitForLoad();
    // The first level's entities went with it; a factory of the destroyed scope could build nothing,
    // so this enemy, given the new level's Shelter, came from the new level's own factory.
    EXPECT_FALSE(engine::Object::IsAlive(firstEnemy));
    EXPECT_TRUE(Unit::List.empty());
    EXPECT_TRUE(Enemy::List.empty());
    Enemy& second = populate();
    EXPECT_EQ(second.Shelter(), &LevelScope(f).Resolve<Shelter>());
    EXPECT_EQ(Enemy::List.size(), 1u);
    f.Frames(3);
}

TEST_P(LevelScopes, NothingOfALevelSurvivesIt) {
    LevelFlowFixture f({.kind = GetParam(), .testSystems = true});
    f.WaitForLoad();
    f.Frames(2);
    const std::size_t liveWithOneLevel = engine::Object::LiveCount();

    // Restart the same level a few times: the count of live objects stays where it was.
    for (int i = 0; i < 3; ++i) {
        f.UI().OnTapToPlayClicked.Raise();
        f.UI().OnRestartInGameClicked.Raise();
        f.WaitForLoad();
        f.Frames(2);
        EXPECT_EQ(engine::Object::LiveCount(), liveWithOneLevel) << "restart " << i;
        EXPECT_EQ(RecordingSystem::live, 2);
    }
    EXPECT_EQ(RecordingSystem::created, 8);
}

INSTANTIATE_TEST_SUITE_P(BothManagers, LevelScopes,
                         ::testing::Values(LevelManagerBaseType::Templates, LevelManagerBaseType::Scenes),
                         [](const auto& info) {
                             return info.param == LevelManagerBaseType::Scenes ? "Scenes" : "Templates";
                         });

}  // namespace
}  // namespace levelflow

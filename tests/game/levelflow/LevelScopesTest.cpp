// The scopes: the game scope built with the game scene, one level scope per level that holds the
// level's systems and dies with it.
#include <gtest/gtest.h>

#include "engine/runtime/Object.h"
#include "game/gameplay/level/Level.h"
#include "game/gameplay/obstacles/Shelter.h"
#include "game/gameplay/waves/EnemyWaveSystem.h"
#include "game/infrastructure/installers/GameContext.h"
#include "game/infrastructure/installers/LevelContext.h"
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

    // Resolve-all keeps binding order; every contract of one binding is one object.
    std::vector<ISystem*> all = level.ResolveAll<ISystem>();
    ASSERT_EQ(all.size(), 2u);
    auto& a = level.Resolve<SystemA>();
    EXPECT_EQ(all[0], static_cast<ISystem*>(&a));
    EXPECT_EQ(all[1], static_cast<ISystem*>(&level.Resolve<SystemB>()));
    EXPECT_EQ(level.ResolveAll<IFrameUpdateHandler>()[0], static_cast<IFrameUpdateHandler*>(&a));
    EXPECT_EQ(RecordingSystem::created, 2) << "resolving created nothing new";

    // The game scope's balance is the shared instance; the Shelter is the configurator's choice.
    EXPECT_EQ(&level.Resolve<GameBalanceConfig>(), &GameBalanceConfig::Instance());
    auto* world = f.CurrentLevel().GetNode().GetComponent<WorldConfigurator>();
    EXPECT_EQ(&level.Resolve<Gameplay::Entities::Shelter>(), &world->CurrentShelter());
    EXPECT_EQ(&level.Resolve<Gameplay::EnemyWaveSystem>(), &f.Waves());
    EXPECT_FALSE(game->HasBinding<ISystem>()) << "nothing of a level is in the game scope";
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

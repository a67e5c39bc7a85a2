/*
 * Sets up and steps a small battle for tests that need real data. SetUp registers the component
 * types, then lays the ground and places the Shelter; the containers are left to BuildScopes,
 * which a test calls itself before using a factory. The factory accessors resolve from the level
 * container, while Frame and Seconds move the runtime on in steps of one sixtieth of a second. The
 * order of the members matters, because it decides what is still alive while the runtime and the
 * containers are torn down.
 */
#pragma once
// A battlefield built from the game's real content: every component type registered, the shared
// configuration assets read from content/, a Shelter with its destination, walkable ground for
// both agent kinds, and a level scope whose factories are made by the container.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/animation/AnimationComponents.h"
#include "engine/di/Container.h"
#include "engine/effects/EffectsComponents.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/RenderComponents.h"
#include "engine/runtime/ComponentRegistry.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/storage/KeyValueStore.h"
#include "game/GameComponents.h"
#include "game/content/ContentRoot.h"
#include "game/gameplay/cards/CardSchemesProvider.h"
#include "game/gameplay/entities/Health.h"
#include "game/gameplay/entities/factories/DefenderDataProvider.h"
#include "game/gameplay/entities/factories/DefenderFactory.h"
#include "game/gameplay/entities/factories/DefenderIconsMap.h"
#include "game/gameplay/entities/factories/EnemyFactory.h"
#include "game/gameplay/entities/factories/EntityIconsMap.h"
#include "game/gameplay/entities/factories/ObstacleDataProvider.h"
#include "game/gameplay/entities/factories/ObstacleFactory.h"
#include "game/gameplay/entities/factories/ObstacleIconsMap.h"
#include "game/gameplay/entities/factories/UnitDataProvider.h"
#include "game/gameplay/entities/factories/UnitFactory.h"
#include "game/gameplay/obstacles/EnemyDestination.h"
#include "game/gameplay/obstacles/Shelter.h"
#include "game/progression/GameBalanceConfig.h"
#include "tests/support/TempDir.h"

namespace contenttest {

using namespace Gameplay::Entities;

// Tests read this folder in place, so one that needs altered content must work on a copy.
inline std::filesystem::path RealContent() {
    return testsupport::SourceDir() / "content";
}

// Points the content root at `root` for a test and forgets the shared assets on both ends.
class ContentRootScope {
public:
    // The old root is saved before the new one is set, so scopes can be nested as long as they
    // close in reverse order.
    explicit ContentRootScope(std::filesystem::path root) : old_(game::ContentRoot()) {
        game::SetContentRoot(std::move(root));
        Reset();
    }
    // The second reset keeps tables loaded from this root from being served to whatever runs next.
    ~ContentRootScope() {
        game::SetContentRoot(old_);
        Reset();
    }
    // Each shared asset read from the content folder belongs in this list. One left out would go
    // on serving the data of the previous root after a switch.
    static void Reset() {
        GameBalanceConfig::ResetInstance();
        EntityLinksMap::ResetInstance();
        ObstacleLinksMap::ResetInstance();
        DefenderLinksMap::ResetInstance();
        EntityIconsMap::ResetInstance();
        ObstacleIconsMap::ResetInstance();
        DefenderIconsMap::ResetInstance();
        UnitDataProvider::ResetInstance();
        ObstacleDataProvider::ResetInstance();
        DefenderDataProvider::ResetInstance();
        Gameplay::Cards::CardSchemesProvider::ResetInstance();
    }

private:
    std::filesystem::path old_;
};

// Runs in SetUp, hence once per test and often several times in one process, so the registering
// functions must put up with being repeated.
inline void RegisterAllComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    engine::RegisterPhysicsComponents();
    engine::RegisterNavigationComponents();
    engine::RegisterRenderComponents();
    engine::RegisterAnimationComponents(registry);
    engine::RegisterEffectsComponents(registry);
    game::RegisterGameComponents();
}

class ContentField : public ::testing::Test {
protected:
    // A derived fixture can pass another root; by default the tests run on the game's own content.
    explicit ContentField(std::filesystem::path root = RealContent()) : content_(std::move(root)) {}

    void SetUp() override {
        // Equal to the step that Frame() passes to the runtime, so one frame covers one fixed
        // step.
        engine::Time::SetFixedDeltaTime(1.0f / 60.0f);
        RegisterAllComponents();
        // The ground is baked before the Shelter exists, so the Shelter's body plays no part in
        // the navigation mesh.
        BuildGround();
        MakeShelter({0, 0, 30}, 500);
    }
    void TearDown() override {
        // The level container was given a pointer to the game container as its parent, so it has
        // to go first. Both go while the runtime and the Shelter still exist.
        level_.reset();
        game_.reset();
    }

    // The game scope with the shared assets, and a level scope with the Shelter and the factories.
    void BuildScopes() {
        // Call BuildScopes once per test: a second call would replace game_ while the old level_
        // still points at it. The Instance() calls that follow may be the first since the reset,
        // so a fault in the content shows up here.
        game_ = std::make_unique<engine::di::Container>(nullptr, "game");
        game_->Bind<GameBalanceConfig>().FromInstance(GameBalanceConfig::Instance());
        game_->Bind<EntityLinksMap>().FromInstance(EntityLinksMap::Instance());
        game_->Bind<ObstacleLinksMap>().FromInstance(ObstacleLinksMap::Instance());
        game_->Bind<DefenderLinksMap>().FromInstance(DefenderLinksMap::Instance());
        game_->Build();
        level_ = std::make_unique<engine::di::Container>(game_.get(), "level");
        // Dereferences the pointer set by MakeShelter, so SetUp must have run.
        level_->Bind<Shelter>().FromInstance(*shelter);
        level_->BindInterfacesTo<UnitFactory, IUnitFactory>().AsSingle().NonLazy();
        level_->BindInterfacesTo<ObstacleFactory, IObstacleFactory>().AsSingle().NonLazy();
        level_->BindInterfacesTo<DefenderFactory, IDefenderFactory>().AsSingle().NonLazy();
        level_->BindInterfacesTo<EnemyFactory, IEnemyFactory>().AsSingle().NonLazy();
        level_->Build();
    }
    // level_ is null until BuildScopes has run, so this and the other factory accessors may be
    // used only after it.
    IUnitFactory& Units() { return level_->Resolve<IUnitFactory>(); }
    IEnemyFactory& Enemies() { return level_->Resolve<IEnemyFactory>(); }
    IObstacleFactory& Obstacles() { return level_->Resolve<IObstacleFactory>(); }
    IDefenderFactory& Defenders() { return level_->Resolve<IDefenderFactory>(); }
    // Needs no container, so it also works before BuildScopes.
    const GameBalanceConfig& Balance() { return GameBalanceConfig::Instance(); }

    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt.Step(1.0f / 60.0f);
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so a product that lands just under a
    // whole number does not lose one. For 0.6 seconds this gives 36 frames.
    void Seconds(float s) { Frame(static_cast<int>(s * 60.0f + 0.5f)); }

    engine::Node& MakeNode(const std::string& name, engine::Vector3 at) {
        engine::Node& node = scene.CreateNode(name);
        node.SetPosition(at);
        return node;
    }

    // What the tests record: declared before the runtime, so handlers that fire while it is torn
    // down still write into live memory.
    int reached = 0;

    // Declared ahead of storeScope, which is built from it, and ahead of the runtime, so the store
    // outlives both.
    engine::KeyValueStore store;
    engine::KeyValueStore::CurrentScope storeScope{store};
    // Comes before the runtime, so the content root is already switched when the runtime is made
    // and is switched back only after it is gone.
    ContentRootScope content_;
    engine::Runtime rt;
    engine::Scene& scene = rt.Scenes().CreateScene("Battle");
    // Points at a component owned by its scene node, as `destination` does; both are null until
    // MakeShelter has run.
    Shelter* shelter = nullptr;
    EnemyDestination* destination = nullptr;
    // Declared after the runtime and before level_, so even without TearDown the containers would
    // be destroyed level first, and both ahead of the runtime.
    std::unique_ptr<engine::di::Container> game_;
    std::unique_ptr<engine::di::Container> level_;

private:
    // One ground, walkable by friendly units (kind 0) and enemies (kind 1).
    void BuildGround() {
        engine::Node& ground = scene.CreateNode("Ground");
        auto& source = ground.AddComponent<engine::NavMeshSource>();
        source._size = {70, 0, 70};
        // Each agent kind gets a surface of its own on a separate child node, built from the same
        // source.
        for (int kind : {0, 1}) {
            auto& surface =
                ground.CreateChild(kind == 0 ? "Units" : "Enemies").AddComponent<engine::NavMeshSurface>();
            surface._agentTypeId = kind;
            // The source sits on the parent node, not on the surface's own, so the surface
            // collects from the whole scene.
            surface._collectObjects = engine::NavCollectSources::Scene;
            // A failed ASSERT returns from this function only, so SetUp still goes on to
            // MakeShelter; googletest then skips the test body.
            ASSERT_TRUE(surface.BuildNavMesh().Ok());
        }
    }

    void MakeShelter(engine::Vector3 at, int hp) {
        engine::Node& node = scene.CreateNode("Shelter");
        // Kept inactive while components are added and linked, so the Shelter does not go live
        // before its health and destination are set. Activation is therefore the last step.
        node.SetActive(false);
        node.SetPosition(at);
        auto& body = node.AddComponent<engine::BoxCollider>();
        body.SetSize({8, 3, 2});
        auto& health = node.AddComponent<Health>();
        health._maxAmount = hp;
        // Called after _maxAmount is set, so that Health is set up with the `hp` given here.
        health.Construct();
        shelter = &node.AddComponent<Shelter>();
        shelter->_health = &health;
        engine::Node& front = node.CreateChild("Destination");
        // Relative to the Shelter, on the side facing the middle of the field: with the Shelter at
        // z = 30 the destination lies at z = 27.
        front.SetLocalPosition({0, 0, -3});
        auto& trigger = front.AddComponent<engine::BoxCollider>();
        trigger.SetSize({8, 2, 1.5f});
        trigger.SetIsTrigger(true);
        destination = &front.AddComponent<EnemyDestination>();
        // Same as the trigger's extent along x, so the segment and the trigger cover the same
        // stretch.
        destination->_width = 8;
        shelter->_enemyDestination = destination;
        // The handler captures `this` and may fire late, which is why the counter is declared
        // ahead of the runtime.
        destination->OnReached.Subscribe([this] { ++reached; });
        node.SetActive(true);
    }
};

}  // namespace contenttest

#pragma once
// The entity tests' battlefield with the real brains and walkable ground, so orders to walk are
// carried out by the navigation crowd.
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "game/gameplay/entities/brains/RegisterBrains.h"
#include "game/gameplay/obstacles/EnemyDestination.h"
#include "tests/game/entities/EntityFixture.h"

namespace braintest {

using namespace Gameplay::Entities;

class BrainField : public entitytest::Battlefield {
protected:
    void SetUp() override {
        Battlefield::SetUp();
        RegisterBrains();
        engine::Node& ground = scene.CreateNode("Ground");
        auto& source = ground.AddComponent<engine::NavMeshSource>();
        source._size = {80, 0, 80};
        auto& surface = ground.AddComponent<engine::NavMeshSurface>();
        surface._collectObjects = engine::NavCollectSources::Scene;
        ASSERT_TRUE(surface.BuildNavMesh().Ok());
    }

    // A body that stays where it is put: no navigation of its own.
    Enemy& MakeStandingEnemy(const std::string& name, engine::Vector3 at) {
        Enemy& enemy = MakeEnemy(name, at);
        enemy.DisableCollision();
        return enemy;
    }

    // The Shelter's destination segment: `width` long along the x axis at `at`, with a trigger
    // across it.
    EnemyDestination& MakeDestination(engine::Vector3 at, float width) {
        engine::Node& node = scene.CreateNode("Destination");
        node.SetPosition(at);
        auto& trigger = node.AddComponent<engine::BoxCollider>();
        trigger.SetSize({width, 2, 1.5f});
        trigger.SetIsTrigger(true);
        auto& destination = node.AddComponent<EnemyDestination>();
        destination._width = width;
        if (shelter) shelter->_enemyDestination = &destination;
        return destination;
    }

    static engine::NavMeshAgent& NavOf(Agent& agent) { return *agent.Movement()->NavMeshAgent(); }
    static float FlatDistance(engine::Vector3 a, engine::Vector3 b) {
        return std::hypot(a.x - b.x, a.z - b.z);
    }
};

}  // namespace braintest

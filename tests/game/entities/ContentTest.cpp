/*
 * Loads entity templates from JSON through the runtime's TemplateLibrary and checks both outcomes:
 * bad component data is refused at load with the file and JSON path in the error, and a sound
 * template is instantiated through a container with its parts wired. A component type has to be
 * registered before a template can name it, so SetUp does that ahead of the tests. The templates
 * mix real components with the fake attacker and fake brains of the shared battlefield.
 */
#include <gtest/gtest.h>

#include "engine/di/Container.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/runtime/TemplateLibrary.h"
#include "game/GameComponents.h"
#include "tests/game/entities/EntityFixture.h"

using namespace entitytest;

namespace {

class ContentTest : public Battlefield {
protected:
    void SetUp() override {
        Battlefield::SetUp();
        game::RegisterGameComponents();
        engine::RegisterPhysicsComponents();
        engine::RegisterNavigationComponents();
        // The enemy template below names this type by string; as a test type it has to be
        // registered here by hand.
        engine::ComponentRegistry::Instance().Register<FakeAttacker>("FakeAttacker");
        FakeBrain::RegisterAll();  // again: the game's registration puts the real brains in place
    }
    engine::TemplateLibrary& Library() { return rt.Service<engine::TemplateLibrary>(); }
};

// Wraps one component as the only entry of a template's component array, which is why the expected
// paths start with /components/0.
nlohmann::json OneComponent(nlohmann::json component) {
    return {{"name", "Thing"}, {"components", {std::move(component)}}};
}

}  // namespace

TEST_F(ContentTest, NumbersThatWouldBreakTheFightFailTheLoadNamingFileAndPath) {
    struct Case {
        nlohmann::json component;
        const char* path;
    };
    // The last two rows differ in kind: -0.1 is a bad value, so the path ends at Duration, while
    // the final row has a good Duration but the key Color in place of EmissionColor, so the error
    // is expected at the data object.
    const Case cases[] = {
        {{{"type", "Health"}, {"_maxAmount", -5}}, "/components/0/_maxAmount"},
        {{{"type", "Health"}, {"_maxAmount", 2.5}}, "/components/0/_maxAmount"},
        {{{"type", "StakesAttacker"}, {"_attackInterval", 0}}, "/components/0/_attackInterval"},
        {{{"type", "StakesAttacker"}, {"_damage", -1}}, "/components/0/_damage"},
        {{{"type", "EnemyDestination"}, {"_width", -1}}, "/components/0/_width"},
        {{{"type", "OneTimeHighlighting"}, {"data", {{"Duration", -0.1}, {"EmissionColor", "#ff0000"}}}},
         "/components/0/data/Duration"},
        {{{"type", "OneTimeHighlighting"}, {"data", {{"Duration", 0.2}, {"Color", "#ff0000"}}}},
         "/components/0/data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component.dump());
        try {
            Library().Add("thing", OneComponent(c.component), "templates/thing.json");
            // A non-fatal failure, so one row that loads by mistake does not keep the later rows
            // from running.
            ADD_FAILURE() << "loaded";
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(e.File(), "templates/thing.json");
            // rfind from position 0 is a prefix test: /components/0/data also accepts a longer
            // path below it.
            EXPECT_EQ(e.Path().rfind(c.path, 0), 0u) << e.what();
        }
    }
}

TEST_F(ContentTest, AnEnemyTemplateBuildsThroughTheContainerWithItsPartsWiredAndItsShelter) {
    Shelter& home = MakeShelter({0, 0, 30}, 100);
    Library().Add("enemy", nlohmann::json::parse(R"({
      "name": "Enemy",
      "components": [
        {"type": "SphereCollider", "radius": 0.5},
        {"type": "Health", "_maxAmount": 40},
        {"type": "DeathHandler"},
        {"type": "NavMeshAgent"},
        {"type": "Movement", "_navMeshAgent": ""},
        {"type": "FakeAttacker"},
        {"type": "Enemy", "_modelContainer": "Model", "_health": "", "_movement": "", "_attacker": "",
         "_deathHandler": "", "_detector": "Detector"}
      ],
      "children": [
        {"name": "Model"},
        {"name": "Detector", "components": [{"type": "SphereCollider", "radius": 4, "isTrigger": true},
                                            {"type": "EnemyDetector"}]}
      ]
    })"),
                  "templates/enemy.json");
    engine::di::Container level(nullptr, "level");
    // The Shelter reaches the enemy through this binding, not through MakeEnemy, so it has to be
    // bound before the container is built and the template instantiated.
    level.Bind<Shelter>().FromInstance(home);
    level.Build();
    engine::Node& node = level.InstantiateTemplate("enemy", scene, {0, 0, 0}, engine::Quaternion::Identity());
    Enemy& enemy = *node.GetComponent<Enemy>();
    EXPECT_EQ(enemy.Health()->Amount(), 40);  // Construct filled it
    EXPECT_EQ(enemy.Shelter(), &home);
    enemy.Initialize(AgentType::ArcherA, balance);
    EXPECT_EQ(BrainOf(enemy).kind, BrainKind::EnemyArcher);
    EXPECT_EQ(&BrainOf(enemy).detector, static_cast<DamageableDetector*>(enemy.Detector()));
    // Initialize replaces the template's 40 with the balance figure, 50 plus the type's index: 51
    // for ArcherA.
    EXPECT_EQ(enemy.Health()->Amount(), 51);
    EXPECT_EQ(Enemy::List, std::vector<Enemy*>{&enemy});
}

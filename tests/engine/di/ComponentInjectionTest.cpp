/*
 * Checks that components get their dependencies from a container through Construct, and that this
 * happens before Awake. The fixture registers the component types and one template, then builds a
 * game scope holding a Shelter and a child scope, level, holding an ISystem. Nodes reach injection
 * by several routes: instantiated directly, prepared asleep and activated later, built by a scene
 * load, or handed to InjectTree. The components record what had already happened at each callback,
 * and the tests read those records afterwards.
 */
#include "engine/di/ComponentInjection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/runtime/Runtime.h"
#include "engine/runtime/SlicedPrepare.h"
#include "engine/runtime/TemplateLibrary.h"

namespace {

using engine::Component;
using engine::Node;
using engine::Quaternion;
using engine::Scene;
using engine::di::Container;
using testing::HasSubstr;

struct Shelter {
    int health = 10;
};
struct ISystem {
    virtual ~ISystem() = default;
};
struct WaveSystem : ISystem {};

// Awake notes whether Construct had already run, and OnPrepared notes whether neither Construct
// nor Awake had. The counters show a callback that runs twice or not at all.
struct Enemy : Component {
    void Construct(Shelter& shelter) { shelter_ = &shelter; }
    void Awake() override {
        constructedBeforeAwake_ = shelter_ != nullptr;
        ++awakes_;
    }
    void OnPrepared() override {
        preparedAsleep_ = !shelter_ && awakes_ == 0;
        ++prepared_;
    }
    Shelter* shelter_ = nullptr;
    bool constructedBeforeAwake_ = false;
    int awakes_ = 0;
    int prepared_ = 0;
    bool preparedAsleep_ = false;
};
// Keeps the address of the container passed to Construct, which tells the tests which scope did
// the injecting.
struct Weapon : Component {
    void Construct(std::vector<ISystem*> systems, Container& scope) {
        systems_ = std::move(systems);
        scope_ = &scope;
    }
    void OnPrepared() override { ++prepared_; }
    std::vector<ISystem*> systems_;
    Container* scope_ = nullptr;
    int prepared_ = 0;
};
struct Decoration : Component {};  // nothing registered: left alone
struct Forgotten : Component {     // its Construct was never registered
    void Construct(Shelter&) {}
};
struct Elite : Enemy {};  // inherits a Construct, registers none of its own

class ComponentInjectionTest : public testing::Test {
protected:
    void SetUp() override {
        // The registered name is what a template's "type" string refers to. Construct is
        // registered separately below, by C++ type.
        engine::ComponentRegistry::Instance().Register<Enemy>("Enemy");
        engine::ComponentRegistry::Instance().Register<Weapon>("Weapon");
        engine::ComponentRegistry::Instance().Register<Decoration>("Decoration");
        engine::di::RegisterConstruct<Enemy>(&Enemy::Construct);
        engine::di::RegisterConstruct<Weapon>(&Weapon::Construct);
        // Hand is inactive and carries the Weapon, so the tests can see whether injection and
        // preparation reach nodes that do not wake.
        runtime.Service<engine::TemplateLibrary>().Add("enemy", nlohmann::json::parse(R"({
            "name": "Enemy", "components": [{"type": "Enemy"}, {"type": "Decoration"}],
            "children": [{"name": "Hand", "active": false, "components": [{"type": "Weapon"}]}]})"),
                                                       "enemy.json");
        // Shelter lives in the parent and ISystem in the child, so injecting an enemy from level
        // takes a lookup in both. The parent is built first because a child scope cannot be built
        // before it.
        game.Bind<Shelter>().FromInstance(shelter);
        game.Build();
        level.BindInterfacesTo<WaveSystem, ISystem>().AsSingle();
        level.Build();
    }
    // Members are destroyed in reverse order: level goes before its parent game, and both go
    // before the shelter that game refers to.
    engine::Runtime runtime;
    Shelter shelter;
    Container game{nullptr, "game"};
    Container level{&game, "level"};
};

TEST_F(ComponentInjectionTest, TemplateComponentsAreConstructedFromTheScopeBeforeTheyWake) {
    Scene& scene = runtime.Scenes().CreateScene("Level");
    Node& enemy = level.InstantiateTemplate("enemy", scene, {1, 0, 2}, Quaternion::Identity());
    auto* e = enemy.GetComponent<Enemy>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->shelter_, &shelter) << "resolved through the parent scope";
    EXPECT_TRUE(e->constructedBeforeAwake_);
    auto* w = enemy.Find("Hand")->GetComponent<Weapon>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->scope_, &level) << "inactive children are injected too, from the instantiating scope";
    ASSERT_EQ(w->systems_.size(), 1u);
    // The list holds the same single object that Resolve returns, not a second WaveSystem made for
    // the injection.
    EXPECT_EQ(w->systems_[0], &level.Resolve<ISystem>());
    EXPECT_EQ(enemy.Position().x, 1);

    // This overload takes a parent node in place of a scene.
    Node& second = level.InstantiateTemplate("enemy", &enemy, {0, 0, 0}, Quaternion::Identity());
    EXPECT_EQ(second.Parent(), &enemy);
    EXPECT_EQ(second.GetComponent<Enemy>()->shelter_, &shelter);
}

TEST_F(ComponentInjectionTest, APreparedTemplateSleepsUntilActivatedThenWakesAsAFreshInstance) {
    Scene& scene = runtime.Scenes().CreateScene("Level");
    Node& holder = scene.CreateNode("Stock");
    Node& spawn = scene.CreateNode("Spawn");
    // The scale tells the possible readings apart: a z of 2 taken as local to Spawn would end up
    // at 4, and preserving a world scale of 1 would leave a local scale of 0.5.
    spawn.SetLocalScale({2, 2, 2});
    bool wants = false;
    // The node stays inactive while it waits, so the template's flag comes back through wants, and
    // the caller passes it on to ActivatePrepared.
    Node& prepared = runtime.Service<engine::TemplateLibrary>().Prepare("enemy", holder, wants);
    auto* e = prepared.GetComponent<Enemy>();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(wants) << "the template's own active flag";
    EXPECT_FALSE(prepared.ActiveInHierarchy());
    EXPECT_EQ(e->awakes_, 0);
    EXPECT_EQ(e->shelter_, nullptr) << "injected only when it is put to use";
    // Built in slices, it is told it was prepared only once it is whole.
    auto slices = runtime.Service<engine::TemplateLibrary>().PrepareInSlices("enemy", holder);
    slices->Advance(2);  // the node and its first component
    // Decoration and the Hand child with its Weapon are still to come, so the Enemy already exists
    // but must not have been told it is prepared.
    ASSERT_FALSE(slices->Done());
    ASSERT_NE(slices->Root()->GetComponent<Enemy>(), nullptr);
    EXPECT_EQ(slices->Root()->GetComponent<Enemy>()->prepared_, 0);
    while (!slices->Done()) slices->Advance(1);
    Node& sliced = *slices->Root();

    level.ActivatePrepared(prepared, wants, &spawn, {1, 0, 2}, Quaternion::Identity());
    level.ActivatePrepared(sliced, slices->WantsActive(), &spawn, {1, 0, 2}, Quaternion::Identity());
    Node& fresh = level.InstantiateTemplate("enemy", &spawn, {1, 0, 2}, Quaternion::Identity());
    for (Node* node : {&prepared, &sliced, &fresh}) {
        SCOPED_TRACE(node == &fresh ? "fresh" : node == &sliced ? "sliced" : "prepared");
        // The expected number of OnPrepared calls: 1 for the two nodes built ahead, 0 for the one
        // instantiated directly.
        const int ahead = node == &fresh ? 0 : 1;
        auto* enemy = node->GetComponent<Enemy>();
        EXPECT_EQ(enemy->prepared_, ahead) << "once, and only when built ahead";
        EXPECT_EQ(enemy->preparedAsleep_, ahead == 1) << "before injection and waking";
        EXPECT_EQ(node->Find("Hand")->GetComponent<Weapon>()->prepared_, ahead) << "inactive children too";
        EXPECT_EQ(node->Parent(), &spawn);
        EXPECT_TRUE(node->ActiveInHierarchy());
        EXPECT_EQ(enemy->awakes_, 1);
        EXPECT_TRUE(enemy->constructedBeforeAwake_);
        EXPECT_EQ(node->Position().z, 2);
        EXPECT_EQ(node->LocalScale().x, 1) << "the template's own scale under the parent";
        EXPECT_FALSE(node->Find("Hand")->ActiveSelf()) << "children keep their own flags";
        EXPECT_EQ(node->Find("Hand")->GetComponent<Weapon>()->scope_, &level);
    }
    // Activation moved both prepared nodes out of the holder and under Spawn.
    EXPECT_EQ(holder.ChildCount(), 0u);
}

TEST_F(ComponentInjectionTest, SceneBuiltInjectsEverySceneComponent) {
    runtime.Scenes().SetBuildList({{"Level", "", [](Scene& s) {
                                        Node& root = s.CreateNode("Root");
                                        root.AddComponent<Enemy>();
                                        root.CreateChild("Gun").AddComponent<Weapon>();
                                    }}});
    // Subscribed before the load because the injection has to fall between the build callback,
    // which adds the components, and their Awake. If the event came later, constructedBeforeAwake_
    // would be false.
    runtime.Scenes().SceneBuilt.Subscribe([&](Scene& s) { engine::di::InjectScene(level, s); });
    Scene& scene = runtime.Scenes().LoadSceneImmediate(0);
    Node* root = scene.FindRoot("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->GetComponent<Enemy>()->constructedBeforeAwake_);
    EXPECT_EQ(root->Find("Gun")->GetComponent<Weapon>()->scope_, &level);
}

TEST_F(ComponentInjectionTest, MissingBindingAndDestroyedScopeAreErrors) {
    Scene& scene = runtime.Scenes().CreateScene("Level");
    // Has no parent, so the lookup for Enemy's Shelter ends here. The message must name the
    // missing type, the scope and the Construct that asked for it.
    Container bare(nullptr, "bare");
    bare.Build();
    EXPECT_THAT([&] { bare.InstantiateTemplate("enemy", scene, {}, Quaternion::Identity()); },
                testing::ThrowsMessage<engine::KeyNotFoundError>(AllOf(
                    HasSubstr("Shelter in scope 'bare'"), HasSubstr("Construct of"), HasSubstr("Enemy"))));

    // An editor-assigned component bound as an instance, destroyed before its scope.
    Container waves(&game, "waves");
    Node& holder = scene.CreateNode("Waves");
    waves.Bind<Decoration>().FromInstance(holder.AddComponent<Decoration>());
    waves.Build();
    // The same binding works while the component lives; once its node is destroyed, Resolve must
    // throw and not hand out a dangling reference.
    EXPECT_NE(waves.TryResolve<Decoration>(), nullptr);
    engine::DestroyImmediate(holder);
    EXPECT_THAT([&] { waves.Resolve<Decoration>(); },
                testing::ThrowsMessage<engine::InvalidOperationError>(HasSubstr("was destroyed")));

    // A Construct nobody registered is a set-up error, whether the type came from content or code.
    engine::ComponentRegistry::Instance().Register<Forgotten>("Forgotten");
    runtime.Service<engine::TemplateLibrary>().Add(
        "forgotten", nlohmann::json::parse(R"({"name": "F", "components": [{"type": "Forgotten"}]})"),
        "forgotten.json");
    EXPECT_THAT([&] { level.InstantiateTemplate("forgotten", scene, {}, Quaternion::Identity()); },
                testing::ThrowsMessage<engine::InvalidOperationError>(
                    HasSubstr("\"Forgotten\" has a Construct that was never registered")));
    // Added from code without any template. Enemy's registration does not carry over to the
    // derived type, so Elite is refused instead of being left without its Shelter.
    Node& elite = scene.CreateNode("Elite");
    elite.AddComponent<Elite>();
    EXPECT_THAT([&] { engine::di::InjectTree(level, elite); },
                testing::ThrowsMessage<engine::InvalidOperationError>(HasSubstr("Elite")));

    // Comes last because the checks above still inject through level.
    level.Destroy();
    EXPECT_THAT(
        [&] { level.InstantiateTemplate("enemy", scene, {}, Quaternion::Identity()); },
        testing::ThrowsMessage<engine::InvalidOperationError>(HasSubstr("scope 'level' was destroyed")));
}

}  // namespace

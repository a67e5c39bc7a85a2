/*
 * Gives each test a Runtime with one scene and helpers that assemble nodes part by part. Once a
 * test initializes an agent, its brain asks the detector for the nearest target and passes it to
 * the attacker, whose counters the test then reads. Time moves only when a test calls Frame or
 * Seconds, in steps of a sixtieth of a second. Enemies receive a Shelter only if MakeShelter ran
 * before MakeEnemy.
 */
#pragma once
// A small battlefield for the entity tests: units, enemies, obstacles and a Shelter built in code
// from the real components, a fake attacker and a fake brain that attacks the nearest target.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/storage/KeyValueStore.h"
#include "game/gameplay/entities/AttackAnimator.h"
#include "game/gameplay/entities/DeathAnimator.h"
#include "game/gameplay/entities/DeathHandler.h"
#include "game/gameplay/entities/Enemy.h"
#include "game/gameplay/entities/Health.h"
#include "game/gameplay/entities/Movement.h"
#include "game/gameplay/entities/Unit.h"
#include "game/gameplay/entities/attackers/Attacker.h"
#include "game/gameplay/entities/brains/AgentBrainTable.h"
#include "game/gameplay/obstacles/Obstacle.h"
#include "game/gameplay/obstacles/Shelter.h"
#include "game/progression/GameBalanceConfig.h"

namespace entitytest {

using namespace Gameplay::Entities;

// Records what the brains asked of it.
class FakeAttacker : public Attacker {
public:
    void SetAttackDamage(int damage) override { this->damage = damage; }
    // Leaves the attack open: no timer ends it and no damage is dealt, so IsAttacking holds until
    // someone calls StopAttack. A test plays the end of a blow by making that call itself.
    void Attack(IDamageable& target) override {
        target_ = MakeDamageableRef(target);
        isAttacking_ = true;
        ++attacks;
    }
    // Counts each call, also when no attack was under way, so stops can exceed attacks.
    void StopAttack() override {
        target_.Reset();
        isAttacking_ = false;
        ++stops;
    }
    // Starts at -1, a figure Balance never gives, so a test can tell that no damage has been set
    // yet.
    int damage = -1;
    int attacks = 0;
    int stops = 0;
};

// Every brain kind: attack the nearest detected target when free (what all the real brains do).
class FakeBrain : public AgentBrain {
public:
    // The range and kind are copied, but owner and detector are kept as references, so both must
    // outlive the brain.
    FakeBrain(const BrainContext& c, BrainKind k)
        : owner(c.owner), detector(c.detector), range(c.attackRange), kind(k) {}
    void Init() override { ++inits; }
    void Deinit() override {
        ++deinits;
        if (Attacker* a = owner.Attacker()) a->StopAttack();
    }
    // Counts the tick before the early return, so ticks also covers those of a dead or busy owner.
    // While an attack is open the target is never changed, even if a nearer one arrives. A living
    // owner must have an attacker by now, whereas Deinit also copes with none.
    void Tick() override {
        ++ticks;
        Attacker* a = owner.Attacker();
        if (owner.IsDead() || a->IsAttacking()) return;
        if (IDamageable* t = detector.FindNearest(owner.Position())) a->Attack(*t);
    }
    Agent& owner;
    DamageableDetector& detector;
    float range;
    BrainKind kind;
    int inits = 0, deinits = 0, ticks = 0;

    // With the kind as a template argument, each kind gets its own plain function of the same
    // signature, and the brain it makes can report which table entry built it.
    template <BrainKind K>
    static std::unique_ptr<AgentBrain> Make(const BrainContext& c) {
        return std::make_unique<FakeBrain>(c, K);
    }
    // The latest registration for a kind counts, so this must run after anything that registers
    // the real brains.
    static void RegisterAll() {
        AgentBrainTable::Register(BrainKind::UnitMovable, &Make<BrainKind::UnitMovable>);
        AgentBrainTable::Register(BrainKind::UnitNonMovable, &Make<BrainKind::UnitNonMovable>);
        AgentBrainTable::Register(BrainKind::EnemyMelee, &Make<BrainKind::EnemyMelee>);
        AgentBrainTable::Register(BrainKind::EnemyArcher, &Make<BrainKind::EnemyArcher>);
    }
};

// Idle, and a half-second death clip that reports its end.
inline std::shared_ptr<const engine::AnimatorController> Controller() {
    // Death is entered from any state once IsDead is true. Its event sits at 0.5, the clip's full
    // length, so it comes about 30 steps after the clip starts. IsAttacking and MovementSpeed are
    // declared but steer no transition here.
    return engine::AnimatorController::FromJson(nlohmann::json::parse(R"({
      "parameters": [{"name": "IsDead", "type": "bool"}, {"name": "IsAttacking", "type": "bool"},
                     {"name": "MovementSpeed", "type": "float"}],
      "clips": [{"name": "Idle", "length": 1.0, "loop": true},
                {"name": "Death", "length": 0.5, "events": [{"time": 0.5, "name": "OnAnimationFinished"}]}],
      "defaultState": "Idle",
      "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Death", "clip": "Death"}],
      "anyState": [{"to": "Death", "conditions": [{"parameter": "IsDead", "equals": true}]}]
    })"),
                                                "fixture.json");
}

// Each type gets its own figures, so a wrong lookup shows up as a wrong number: index 2 has speed
// 3, damage 12 and health 52.
inline GameBalanceConfig Balance() {
    using T = AgentType;
    std::map<T, float> speed;
    std::map<T, int> damage, health;
    for (int i = 0; i < 6; ++i) {
        speed[T(i)] = 1.0f + i;
        damage[T(i)] = 10 + i;
        health[T(i)] = 50 + i;
    }
    return GameBalanceConfig({}, {}, AgentSettingData(speed, damage, health),
                             ObstacleSettingsData({{ObstacleType::Fence, 30}, {ObstacleType::Stakes, 20}}),
                             {}, {}, {});
}

class Battlefield : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixed step equals the step that Frame passes, so frames and fixed time advance
        // together.
        engine::Time::SetFixedDeltaTime(1.0f / 60.0f);
        FakeBrain::RegisterAll();
    }

    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt.Step(1.0f / 60.0f);
    }
    // Rounds to the nearest whole frame, so float error cannot drop one: 0.6 s becomes about 36.5
    // and is cut to 36 frames.
    void Seconds(float s) { Frame(static_cast<int>(s * 60.0f + 0.5f)); }

    // A detector sphere of `radius` on a child of `owner`.
    template <class D>
    D& AddDetector(engine::Node& owner, float radius) {
        engine::Node& child = owner.CreateChild("Detector");
        auto& sphere = child.AddComponent<engine::SphereCollider>();
        sphere.SetRadius(radius);
        sphere.SetIsTrigger(true);
        return child.AddComponent<D>();
    }

    // Body, health, death clip, fake attacker and a detector; activated last, so every part is
    // wired before the agent wakes.
    template <class A, class D>
    A& MakeAgent(const std::string& name, engine::Vector3 at, float sight, int hp) {
        engine::Node& node = scene.CreateNode(name);
        node.SetActive(false);
        node.SetPosition(at);
        node.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
        engine::Node& model = node.CreateChild("Model");
        auto& animator = model.AddComponent<engine::Animator>();
        animator.SetController(controller);
        auto& deathAnimator = model.AddComponent<DeathAnimator>();
        deathAnimator._animator = &animator;
        auto& health = node.AddComponent<Health>();
        // Set before Construct, which fills the amount from the ceiling; the other way round the
        // agent would start with the component's default instead of hp.
        health._maxAmount = hp;
        health.Construct();
        auto& death = node.AddComponent<DeathHandler>();
        death._animator = &deathAnimator;
        auto& movement = node.AddComponent<Movement>();
        movement._navMeshAgent = &node.AddComponent<engine::NavMeshAgent>();
        auto& attacker = node.AddComponent<FakeAttacker>();
        D& detector = AddDetector<D>(node, sight);
        A& agent = node.AddComponent<A>();
        agent._modelContainer = &model;
        agent._health = &health;
        agent._movement = &movement;
        agent._attacker = &attacker;
        agent._deathHandler = &death;
        agent._detector = &detector;
        node.SetActive(true);
        return agent;
    }
    Unit& MakeUnit(const std::string& name, engine::Vector3 at, float sight = 5, int hp = 50) {
        return MakeAgent<Unit, UnitDetector>(name, at, sight, hp);
    }
    Enemy& MakeEnemy(const std::string& name, engine::Vector3 at, float sight = 5, int hp = 50) {
        Enemy& e = MakeAgent<Enemy, EnemyDetector>(name, at, sight, hp);
        // An enemy made before any Shelter exists skips this step and is not given one later.
        if (shelter) e.Construct(*shelter);
        return e;
    }

    // A Shelter with `hp` and a body collider.
    Shelter& MakeShelter(engine::Vector3 at, int hp) {
        engine::Node& node = scene.CreateNode("Shelter");
        node.SetActive(false);
        node.SetPosition(at);
        node.AddComponent<engine::SphereCollider>().SetRadius(1);
        auto& health = node.AddComponent<Health>();
        health._maxAmount = hp;
        health.Construct();
        auto& s = node.AddComponent<Shelter>();
        s._health = &health;
        node.SetActive(true);
        // Remembers the latest Shelter for the enemies made after it. The pointer owns nothing;
        // the component belongs to its node in the scene.
        shelter = &s;
        return s;
    }

    // The cast is unchecked: it holds only for agents whose attacker is a FakeAttacker, as
    // MakeAgent builds them.
    static FakeAttacker& AttackerOf(Agent& a) { return static_cast<FakeAttacker&>(*a.Attacker()); }
    // Only for an agent that already has a brain made by FakeBrain's factories. Where the real
    // brains are registered, go through Brain() instead.
    static FakeBrain& BrainOf(Agent& a) { return static_cast<FakeBrain&>(*a.Brain()); }

    // Store first: the Shelter's hits read the vibration switch; runtime last so it is torn down
    // before the store.
    // What test handlers record: members declared before the runtime, so handlers that fire
    // during its teardown still write into live memory.
    std::vector<std::string> events;
    int died = 0, removed = 0;

    engine::KeyValueStore store;
    // Refers to the store, so it is declared after it; members are destroyed in reverse order,
    // which ends the scope while the store still exists.
    engine::KeyValueStore::CurrentScope storeScope{store};
    std::shared_ptr<const engine::AnimatorController> controller = Controller();
    GameBalanceConfig balance = Balance();
    engine::Runtime rt;
    // A reference into the runtime, so its initializer needs rt to be built first.
    engine::Scene& scene = rt.Scenes().CreateScene("Battle");
    // Null until MakeShelter runs, which MakeEnemy tests for.
    Shelter* shelter = nullptr;
};

}  // namespace entitytest

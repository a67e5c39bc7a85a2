// The mortar: the turret turns to the nearest enemy, a shell flies its arc to where the target
// stood and its blast hurts every enemy in the radius (at most ten) and nothing else.
#include "engine/core/Errors.h"
#include "engine/effects/ParticleEffect.h"
#include "game/gameplay/defenders/Defender.h"
#include "game/gameplay/defenders/MortarAttacker.h"
#include "game/gameplay/defenders/MortarProjectile.h"
#include "game/gameplay/defenders/MortarRotator.h"
#include "game/gameplay/entities/Enemy.h"
#include "game/gameplay/entities/Health.h"
#include "game/gameplay/entities/UnitDetector.h"
#include "game/gameplay/entities/projectiles/ProjectilePool.h"
#include "game/progression/GameBalanceConfig.h"
#include "tests/game/attackers/CombatFixture.h"
#include "tests/support/MathExpect.h"

namespace attackertest {
namespace {

using Defenders::Defender;
using Defenders::DefenderType;
using Defenders::MortarAttacker;
using Defenders::MortarRotator;

// Records what the defender asks of its brain.
struct FakeBrain : Defenders::DefenderBrain {
    // The defender owns the brain that the registered factory makes, so the test has no pointer of
    // its own to it. Static counters can be read from outside and outlive each instance, which
    // also means they carry over until someone resets them.
    static inline int inits = 0, deinits = 0, ticks = 0;
    static inline float interval = 0;
    explicit FakeBrain(const Defenders::DefenderBrainContext& c) { interval = c.attackInterval; }
    void Init() override { ++inits; }
    void Deinit() override { ++deinits; }
    void Tick() override { ++ticks; }
};

// Only the mortar's settings are filled in; the other sections are default-constructed. The checks
// after Initialize tie the values to their use: damage 35, health 50, attack interval 2 and attack
// speed 6.
GameBalanceConfig Balance() {
    DefenderSettingsData mortar({{DefenderType::Mortar, 35}}, {{DefenderType::Mortar, 50}},
                                {{DefenderType::Mortar, 45.0f}}, {{DefenderType::Mortar, 2.0f}},
                                {{DefenderType::Mortar, 12.0f}}, {{DefenderType::Mortar, 6.0f}});
    return GameBalanceConfig({}, {}, {}, {}, std::move(mortar), {}, {});
}

class MortarTest : public CombatTest {
protected:
    // The mortar is assembled on an inactive node and switched on only when every reference is
    // wired, so code that runs on activation does not meet a half-built defender. New parts belong
    // above the SetActive call.
    MortarTest() {
        // With playOnAwake off, a playing muzzle effect after a shot can only have been started by
        // the attack. The template has to be registered before Instantiate asks for it by name.
        Templates().Add("muzzle", nlohmann::json::parse(R"({"name": "Muzzle", "components": [
            {"type": "ParticleEffect", "playOnAwake": false, "effect": {"duration": 0.2, "rate": 10, "lifetime": 0.1}}]})"),
                        "muzzle.json");
        engine::Node& node = Inactive("Mortar");
        model = &node.CreateChild("Model");
        engine::Node& spawn = node.CreateChild("Muzzle");
        spawn.SetLocalPosition({0, 1, 0});
        muzzle = Templates()
                     .Instantiate("muzzle", &spawn, spawn.Position(), {})
                     .GetComponent<engine::ParticleEffect>();
        engine::Node& sight = node.CreateChild("Sight");
        // The sight reaches 8 units: enemies at distances 5 and 7 are detected, and one moved to
        // 30 is lost.
        sightCollider = &sight.AddComponent<engine::SphereCollider>();
        sightCollider->SetRadius(8);
        sightCollider->SetIsTrigger(true);
        detector = &sight.AddComponent<UnitDetector>();

        health = &node.AddComponent<Health>();
        pool = &node.AddComponent<ProjectilePool>();
        pool->_template = "shell";
        attacker = &node.AddComponent<MortarAttacker>();
        attacker->_projectilePool = pool;
        attacker->_projectileSpawnPoint = &spawn;
        attacker->_attackEffect = muzzle;
        attacker->SetAttackDamage(35);
        attacker->SetAttackSpeed(6);
        rotator = &node.AddComponent<MortarRotator>();
        rotator->_detector = detector;
        rotator->_detectCollider = sightCollider;
        // In degrees per second, so a quarter turn takes one second.
        rotator->_rotateSpeed = 90;
        defender = &node.AddComponent<Defender>();
        defender->_modelContainer = model;
        defender->_health = health;
        defender->_attacker = attacker;
        defender->_unitDetector = detector;
        node.SetActive(true);
        health->SetMaxAmount(50);
    }

    // An enemy has 100 health, enough to survive a 35 point shell and show exactly how much it
    // lost. The layer is a parameter so that a test can place an enemy where the blast's layer
    // filter skips it.
    Enemy& MakeEnemy(Vector3 position, int layer = kEnemyLayer) {
        engine::Node& node = Inactive("Enemy", position);
        node.SetLayer(layer);
        node.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
        auto& hp = node.AddComponent<Health>();
        hp.SetMaxAmount(100);
        auto& enemy = node.AddComponent<Enemy>();
        enemy._health = &hp;
        node.SetActive(true);
        return enemy;
    }
    // One shell costs 35, so a result of 70 would reveal a double hit.
    static int Lost(const Enemy& e) { return e.Health()->MaxAmount() - e.Health()->Amount(); }

    // Fires one shell at `target` and lets it land.
    void FireAndLand(IDamageable& target) {
        // The attack is called directly, without brain or rotator, so the damage and speed set in
        // the constructor apply.
        attacker->Attack(target);
        Seconds(1.5f);
    }

    // Borrowed pointers: the scene's nodes own these components.
    engine::Node* model;
    engine::ParticleEffect* muzzle;
    engine::SphereCollider* sightCollider;
    UnitDetector* detector;
    Health* health;
    ProjectilePool* pool;
    MortarAttacker* attacker;
    MortarRotator* rotator;
    Defender* defender;
};

TEST_F(MortarTest, TheTurretTurnsAtItsSpeedAndFacesTheNearestEnemy) {
    // Created first and in another direction, so a turret that simply took the first enemy listed
    // would end up facing the wrong way.
    MakeEnemy({0, 0, -7});  // farther
    Enemy& near = MakeEnemy({5, 0, 0});
    Frames(2);  // the detector lists them
    ASSERT_EQ(detector->Targets().size(), 2u);
    // The near enemy lies on the X axis and the turret starts out facing along Z, a right angle
    // apart.
    float previous = 90;
    for (int frame = 0; frame < 90; ++frame) {
        Frames(1);
        const Vector3 to = (near.Position() - defender->Position()).Normalized();
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos
        // returns NaN; the clamp prevents that. The factor turns radians into degrees.
        const float angle =
            std::acos(std::clamp(Vector3::Dot(defender->CachedTransform().Forward(), to), -1.0f, 1.0f)) *
            57.29578f;
        // At 60 frames a second the limit is 1.5 degrees a frame, plus a little for rounding.
        // Ninety frames allow 135 degrees, more than the 90 needed. A turn the wrong way would
        // pass this check, but not the one on the final angle.
        EXPECT_LE(previous - angle, 90 * kFrame + 0.01f) << "turns no faster than its speed";
        previous = angle;
    }
    EXPECT_EQ(rotator->Target(), &near);
    EXPECT_LT(previous, 0.5f) << "faces the nearest enemy after a second and a half";

    // It keeps that target after it has left the detector, until it dies.
    near.GetNode().SetPosition({30, 0, 0});
    Frames(5);
    EXPECT_EQ(rotator->Target(), &near);
    // The blow far exceeds the 100 health. No frame runs before the check, so the rotator must
    // report no target as soon as the enemy is dead, not on its next tick.
    near.TakeDamage(1000);
    EXPECT_FALSE(rotator->HasTarget());
}

TEST_F(MortarTest, TheBlastHurtsEveryEnemyInItsRadiusAndNothingElse) {
    Enemy& centre = MakeEnemy({6, 0, 0});
    Enemy& edge = MakeEnemy({6, 0, 2.9f});
    // With its 0.5 collider the nearest surface of this enemy is 3.5 from the landing point, while
    // the edge enemy's is 2.4. The next two targets stand only 1 unit away, so distance cannot be
    // what spares them: one is on another layer, the other is on the enemy layer but is no Enemy.
    Enemy& outside = MakeEnemy({6, 0, 4.0f});
    Enemy& otherLayer = MakeEnemy({7, 0, 0}, 10);
    Dummy& friendly = MakeDummy({5, 0, 0}, kEnemyLayer);
    Seconds(0.6f);  // enemies have popped in

    attacker->Attack(centre);
    // The shell's flight carries the shot from here on, so the attacker drops its target at launch
    // while the flight is still listed.
    EXPECT_FALSE(attacker->HasTarget()) << "free again at once";
    EXPECT_FALSE(attacker->IsAttacking());
    EXPECT_TRUE(muzzle->IsPlaying());
    ASSERT_EQ(attacker->Flights().InFlight().size(), 1u);

    // The arc: a Bezier over a point 3 above the landing spot, down onto where the target stood.
    Projectile& shell = *pool->Projectiles().at(0);
    const ProjectileProcess& flight = *attacker->Flights().InFlight()[0];
    // Halfway, at t = 0.5, the shell should be at 0.25 * (0,1,0) + 0.5 * (6,3,0) + 0.25 * (6,0,0)
    // = (4.5, 1.75, 0). The control point is straight above the end, so the shell comes down
    // vertically.
    const Vector3 start{0, 1, 0}, end{6, 0, 0}, control = end + Vector3{0, 3, 0};
    testsupport::ExpectNear(flight.StartPosition(), start);
    testsupport::ExpectNear(flight.EndPosition(), end);
    while (flight.IsRunning() && flight.Progress() < 1.0f) {
        EXPECT_EQ(Lost(centre), 0) << "no damage before the landing";
        Frames(1);
        // The last frame can carry the progress past 1; the cap keeps the expected point on the
        // end of the curve.
        const float t = std::min(flight.Progress(), 1.0f);
        testsupport::ExpectNear(shell.Position(),
                                (1 - t) * (1 - t) * start + 2 * t * (1 - t) * control + t * t * end, 1e-3f);
    }
    testsupport::ExpectNear(shell.Position(), end);
    EXPECT_EQ(Lost(centre), 0) << "lands first, explodes on the next tick";
    Frames(2);
    EXPECT_EQ(Lost(centre), 35);
    EXPECT_EQ(Lost(edge), 35) << "no falloff with distance";
    EXPECT_EQ(Lost(outside), 0);
    EXPECT_EQ(Lost(otherLayer), 0);
    EXPECT_EQ(friendly.blows, 0) << "friends are never hurt";
    EXPECT_FALSE(shell.IsActive());
    EXPECT_NE(scene.FindRoot("Boom"), nullptr) << "the explosion";
    // Two enemies were hurt but there is one pulse: it belongs to the explosion, not to each
    // victim.
    EXPECT_EQ(Haptics(engine::HapticPreset::MediumImpact), 1u);
}

TEST_F(MortarTest, AShellLandsWhereTheTargetStoodAndHurtsAtMostTen) {
    Enemy& mover = MakeEnemy({6, 0, 0});
    std::vector<Enemy*> crowd;
    // Rows of four, 0.2 apart: i = 7 gives (-5.4, 0, 0.2). The farthest is about 0.72 from the
    // first, so all twelve are inside the blast and only the cap can spare two. They stand 11
    // units or more from the mover, out of reach of the first shell.
    for (int i = 0; i < 12; ++i) crowd.push_back(&MakeEnemy({-6.0f + 0.2f * (i % 4), 0, 0.2f * (i / 4)}));
    Seconds(0.6f);

    attacker->Attack(mover);
    // Moved after the launch, 10 units from the landing point, which was fixed when the shell was
    // fired.
    mover.GetNode().SetPosition({6, 0, 10});
    Seconds(1.5f);
    EXPECT_EQ(Lost(mover), 0) << "walked away: missed";

    FireAndLand(*crowd[0]);
    int hurt = 0;
    // Counts the victims without caring which ten they are.
    for (Enemy* e : crowd) hurt += Lost(*e) > 0 ? 1 : 0;
    EXPECT_EQ(hurt, 10);
    EXPECT_EQ(pool->Projectiles().size(), 1u) << "the landed shell is reused";
}

TEST_F(MortarTest, AnEnemyWithTwoCollidersInTheBlastIsHurtOnce) {
    Enemy& big = MakeEnemy({6, 0, 0});
    // Both spheres lie within the blast, so an overlap query can report the same enemy twice.
    // Damage must go by enemy and not by collider, or it would lose 70.
    big.GetNode().AddComponent<engine::SphereCollider>().SetCenter({0, 1, 0});
    Seconds(0.6f);
    FireAndLand(big);
    EXPECT_EQ(Lost(big), 35);
}

TEST_F(MortarTest, ADefenderDiesOnceShrinksAndFallsSilent) {
    // Has to come before Initialize, which gets the brain for its type from this table.
    Defenders::DefenderBrainTable::Register(
        DefenderType::Mortar,
        [](const Defenders::DefenderBrainContext& c) -> std::unique_ptr<Defenders::DefenderBrain> {
            return std::make_unique<FakeBrain>(c);
        });
    FakeBrain::inits = FakeBrain::deinits = FakeBrain::ticks = 0;
    // The value 1 names no defender type. The refusal must come before a brain is made, which the
    // null brain and the later count of one Init confirm, and the same defender can still be
    // initialized afterwards.
    EXPECT_THROW(defender->Initialize(static_cast<DefenderType>(1), Balance()),
                 engine::ArgumentOutOfRangeError);
    EXPECT_EQ(defender->Brain(), nullptr);

    defender->Initialize(DefenderType::Mortar, Balance());
    EXPECT_EQ(FakeBrain::inits, 1);
    EXPECT_FLOAT_EQ(FakeBrain::interval, 2.0f);
    EXPECT_EQ(attacker->Damage(), 35);
    EXPECT_FLOAT_EQ(attacker->AttackSpeed(), 6.0f);
    EXPECT_EQ(health->Amount(), 50);
    Frames(3);
    EXPECT_EQ(FakeBrain::ticks, 3);

    int died = 0;
    defender->Died().Subscribe([&](IDamageable& d) {
        ++died;
        EXPECT_EQ(&d, defender);
    });
    // More than its 50 health, so it dies at once. The second blow lands on a dead defender and
    // must neither raise Died nor call Deinit again.
    defender->TakeDamage(80);
    EXPECT_TRUE(defender->IsDead());
    defender->TakeDamage(10);
    EXPECT_EQ(died, 1);
    EXPECT_EQ(FakeBrain::deinits, 1);
    const int ticks = FakeBrain::ticks;
    // Half a second after death the node is still active and its model is shrinking; by 1.1
    // seconds the model is at zero scale and the node is off. Only the model container is scaled.
    Seconds(0.5f);
    EXPECT_EQ(FakeBrain::ticks, ticks) << "a dead mortar's brain is not ticked";
    EXPECT_TRUE(defender->GetNode().ActiveSelf());
    EXPECT_LT(model->LocalScale().x, 1.0f);
    Seconds(0.6f);
    EXPECT_FALSE(defender->GetNode().ActiveSelf());
    testsupport::ExpectNear(model->LocalScale(), Vector3::Zero());
}

}  // namespace
}  // namespace attackertest

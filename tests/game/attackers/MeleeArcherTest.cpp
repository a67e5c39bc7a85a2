// Melee blows and arrows: damage comes from the clip's events only, arrows hurt on arrival only,
// and an attacker that was stopped hits nobody afterwards.
#include "engine/core/Errors.h"
#include "game/gameplay/entities/attackers/ArcherAttacker.h"
#include "game/gameplay/entities/attackers/MeleeAttacker.h"
#include "game/gameplay/entities/projectiles/ProjectilePool.h"
#include "game/gameplay/entities/weapons/Bow.h"
#include "tests/game/attackers/CombatFixture.h"
#include "tests/support/MathExpect.h"

namespace attackertest {
namespace {

class MeleeTest : public CombatTest {
protected:
    // Wires the fighter completely before activating it. The raw pointers kept here last only as
    // long as the node does.
    MeleeTest() {
        engine::Node& node = Inactive("Fighter");
        clip = &AddAttackClip(node, MeleeEvents());
        melee = &node.AddComponent<MeleeAttacker>();
        melee->_attackAnimator = clip;
        melee->SetAttackDamage(30);
        node.SetActive(true);
    }
    AttackAnimator* clip;
    MeleeAttacker* melee;
};

TEST_F(MeleeTest, TheBlowLandsAtTheHitEventWhereverTheTargetIs) {
    Dummy& target = MakeDummy({1, 0, 0});
    melee->Attack(target);
    EXPECT_TRUE(melee->IsAttacking());
    EXPECT_EQ(melee->Target(), &target);
    // A second order during a blow is an error for a melee attacker, whereas the archer ignores
    // it.
    EXPECT_THROW(melee->Attack(MakeDummy({2, 0, 0})), engine::InvalidOperationError);

    // 24 frames end at 0.4 s, ahead of the hit event at 0.5; the next 12 frames carry the clip
    // past it.
    Seconds(0.4f);
    EXPECT_EQ(target.blows, 0) << "nothing before the clip's hit";
    target.GetNode().SetPosition({40, 0, 0});  // walked away: the blow still lands
    Seconds(0.2f);
    EXPECT_EQ(target.blows, 1);
    EXPECT_EQ(target.damageTaken, 30);
    EXPECT_FALSE(melee->IsAttacking()) << "one Attack is one blow";
    EXPECT_FALSE(melee->HasTarget());
    Frames(2);
    EXPECT_EQ(Haptics(engine::HapticPreset::LightImpact), 1u);

    // Twice the clip's length, so a clip that started over would show up as a second blow.
    Seconds(2.0f);
    EXPECT_EQ(target.blows, 1) << "no second blow without a new Attack";
}

TEST_F(MeleeTest, AStoppedAttackerNeverHitsAgain) {
    Dummy& target = MakeDummy({1, 0, 0});
    melee->Attack(target);
    Seconds(0.2f);
    melee->StopAttack();
    EXPECT_FALSE(melee->IsAttacking());
    // Called by hand, as the attack was stopped at 0.2 s, before the clip reached its own hit
    // event. The handler must find no order to carry out.
    clip->OnAnimationHit();  // a hit event of the clip fading out
    Seconds(2.0f);
    EXPECT_EQ(target.blows, 0);

    // A new order works again, and its blow is the only one.
    melee->Attack(target);
    Seconds(0.6f);
    EXPECT_EQ(target.blows, 1);
}

TEST_F(MeleeTest, ATargetDestroyedMidBlowIsForgotten) {
    Dummy& target = MakeDummy({1, 0, 0});
    melee->Attack(target);
    // The target reference dangles from here on. HasTarget must turn false at once, while
    // IsAttacking is given one frame to end.
    engine::DestroyImmediate(target.GetNode());
    EXPECT_FALSE(melee->HasTarget());
    Frames(1);
    EXPECT_FALSE(melee->IsAttacking()) << "the blow ends by itself: the brain waits for that";
    Dummy& next = MakeDummy({1, 0, 0});
    // Attack throws while a blow is open, so this also proves that the interrupted one was closed.
    EXPECT_NO_THROW(melee->Attack(next));
    Seconds(0.6f);
    EXPECT_EQ(next.blows, 1);
}

class ArcherTest : public CombatTest {
protected:
    // Builds the whole chain on one inactive node: clip events reach the bow, which draws arrows
    // from the pool and starts them at Spawn. Spawn sits 1 above the archer, and tests rely on
    // that height for launch and landing points.
    ArcherTest() {
        engine::Node& node = Inactive("Archer");
        clip = &AddAttackClip(node, ArcherEvents());
        engine::Node& spawn = node.CreateChild("Spawn");
        spawn.SetLocalPosition({0, 1, 0});
        imitator = &node.CreateChild("ArrowOnBow");
        pool = &node.AddComponent<ProjectilePool>();
        pool->_template = "arrow";
        bow = &node.AddComponent<Bow>();
        // Deliberately different from the archer's 5 below, so the damage taken shows which value
        // was used.
        bow->_damage = 40;
        bow->_speedPerUnit = 10;
        bow->_projectilePool = pool;
        bow->_attackAnimator = clip;
        bow->_projectileSpawnPoint = &spawn;
        bow->_arrowImitator = imitator;
        archer = &node.AddComponent<ArcherAttacker>();
        archer->_attackAnimator = clip;
        archer->_bow = bow;
        archer->SetAttackDamage(5);  // the balance value: handed on to the bow
        node.SetActive(true);
    }
    // at() throws if that arrow has not been made yet, so tests check the pool's size or wait for
    // a launch first.
    Projectile* Arrow(std::size_t i = 0) { return pool->Projectiles().at(i).Get(); }

    AttackAnimator* clip;
    ProjectilePool* pool;
    Bow* bow;
    ArcherAttacker* archer;
    engine::Node* imitator;
};

TEST_F(ArcherTest, TheArrowHurtsOneFrameAfterItArrivesAndNotBefore) {
    Dummy& target = MakeDummy({10, 0, 0});
    archer->Attack(target);
    // Stops at 15 frames, before the release at 0.3 s; the next 6 frames reach 0.35 s and cross
    // it.
    Seconds(0.25f);
    EXPECT_TRUE(pool->Projectiles().empty()) << "no arrow before the release event";
    Seconds(0.1f);
    ASSERT_EQ(pool->Projectiles().size(), 1u);
    EXPECT_FALSE(imitator->ActiveSelf()) << "the arrow left the bow";
    const Vector3 landing{10, 1, 0};  // 1 above where the target stood at launch

    target.GetNode().SetPosition({10, 0, 3});  // moves after launch: still hit
    // -1 means not seen yet. The loop ends on the first frame with a blow, or after 120 frames,
    // which is two seconds.
    int arrivedFrame = -1, hurtFrame = -1;
    for (int frame = 0; frame < 120 && hurtFrame < 0; ++frame) {
        Frames(1);
        // Arrival is noted before the blow is looked at, so damage in the arrival frame would give
        // equal numbers and fail the check below. Arrival at frame 40, for example, demands the
        // blow at 41.
        if (arrivedFrame < 0 && Vector3::Distance(Arrow()->Position(), landing) < 1e-4f) arrivedFrame = frame;
        if (target.blows > 0) hurtFrame = frame;
        if (arrivedFrame < 0) {
            EXPECT_EQ(target.blows, 0) << "frame " << frame;
        }
    }
    ASSERT_GE(arrivedFrame, 0);
    EXPECT_EQ(hurtFrame, arrivedFrame + 1);
    EXPECT_EQ(target.damageTaken, 5) << "the balance damage, not the bow's own 40";
    EXPECT_FALSE(Arrow()->IsActive()) << "back in the pool";
    EXPECT_TRUE(bow->Flights().InFlight().empty());
    Frames(1);
    EXPECT_GE(Haptics(engine::HapticPreset::LightImpact), 1u);
    EXPECT_TRUE(imitator->ActiveSelf()) << "shown again at the end of the clip";
}

TEST_F(ArcherTest, TheArrowStartsAtTheSpawnPointsRestPlaceCarriedByTheArcher) {
    engine::Node& node = archer->GetNode();
    // Moved after activation, so a world position remembered from Awake would be wrong. The
    // expected start is (2, 1, 3), since a turn about the vertical axis leaves a point straight
    // above the archer in place.
    node.SetPosition({2, 0, 3});
    node.SetRotation(engine::Quaternion::Euler(0, 90, 0));
    engine::Node& spawn = *bow->_projectileSpawnPoint.Get();
    Dummy& target = MakeDummy({10, 0, 0});
    archer->Attack(target);
    // This pose lies about 0.71 units from the rest place, far beyond the 1e-4 tolerance.
    spawn.SetLocalPosition({0.4f, 1.5f, -0.3f});  // where a drawn arm's pose would hold it
    spawn.SetLocalRotation(engine::Quaternion::Euler(-30, 0, 0));
    // Steps singly and stops on the frame the arrow appears, before its flight can carry it away
    // from the start. The limit of 60 frames covers the whole clip.
    for (int frame = 0; frame < 60 && pool->Projectiles().empty(); ++frame) Frames(1);
    ASSERT_EQ(pool->Projectiles().size(), 1u);
    const Vector3 rest = node.TransformPoint({0, 1, 0});
    EXPECT_LT(Vector3::Distance(Arrow()->Position(), rest), 1e-4f)
        << "from the rest place on the archer as it stands now, not the posed one";
}

TEST_F(ArcherTest, AShotUnderWayCannotBeCancelledOrReplaced) {
    Dummy& first = MakeDummy({5, 0, 0});
    Dummy& second = MakeDummy({6, 0, 0});
    archer->Attack(first);
    archer->Attack(second);  // ignored while recharging, no error
    archer->StopAttack();    // ignored too
    EXPECT_EQ(archer->Target(), &first);
    EXPECT_TRUE(archer->IsRecharging());
    // The end event comes at 1.0 s: 0.9 is still before it, and 0.2 more is past it.
    Seconds(0.9f);
    EXPECT_TRUE(archer->IsRecharging());
    Seconds(0.2f);
    EXPECT_FALSE(archer->IsRecharging()) << "freed at the end of the clip";
    EXPECT_FALSE(archer->IsAttacking());
    Seconds(1.0f);
    EXPECT_EQ(first.blows, 1);
    EXPECT_EQ(second.blows, 0);
}

TEST_F(ArcherTest, DeadTargetsTakeNoArrow) {
    // Dies in flight: no damage, the arrow goes back to the pool on arrival.
    Dummy& dying = MakeDummy({10, 0, 0});
    archer->Attack(dying);
    Seconds(0.35f);
    ASSERT_EQ(bow->Flights().InFlight().size(), 1u);
    // Set directly, so Died is not raised and the shot has to find out through IsDead.
    dying.health = 0;
    // Also brings the clip to its end; an archer still recharging would ignore the next Attack.
    Seconds(1.5f);
    EXPECT_EQ(dying.blows, 0);
    EXPECT_FALSE(Arrow()->IsActive());
    EXPECT_TRUE(bow->Flights().InFlight().empty());

    // Already dead at the release: completes at once and never joins the flights.
    Dummy& dead = MakeDummy({10, 0, 0});
    archer->Attack(dead);
    Seconds(0.25f);
    // Killed at 0.25 s, between the order and the release at 0.3, so the shot starts with a target
    // that is already dead.
    dead.health = 0;
    Seconds(0.1f);
    EXPECT_TRUE(bow->Flights().InFlight().empty());
    EXPECT_FALSE(Arrow()->IsActive());
    EXPECT_EQ(pool->Projectiles().size(), 1u) << "the same arrow again";
    Seconds(1.5f);
    EXPECT_EQ(dead.blows, 0);
}

TEST_F(ArcherTest, AStoppedArcherLaunchesNothingMore) {
    Dummy& target = MakeDummy({10, 0, 0});
    archer->Attack(target);
    Seconds(1.1f);  // shot released, clip over
    archer->StopAttack();
    // Invoked by hand, after the attack's own release and end events have passed.
    clip->OnStartAttack();  // a stray release event
    Seconds(2.0f);
    EXPECT_EQ(pool->Projectiles().size(), 1u);
    // The pool's size would not reveal a returned arrow being launched again; a second blow would.
    EXPECT_EQ(target.blows, 1) << "only the arrow of the one attack";
}

TEST_F(ArcherTest, ArrowsInTheAirWhenTheArcherGoesAreTakenBack) {
    Dummy& target = MakeDummy({20, 0, 0});
    archer->Attack(target);
    // The arrow has been flying for about 0.2 s of its way to a target 20 units off.
    Seconds(0.5f);
    ASSERT_TRUE(Arrow()->IsActive());
    // No frame is stepped before the checks: deactivation itself must bring the arrows back.
    archer->GetNode().SetActive(false);
    EXPECT_FALSE(Arrow()->IsActive());
    EXPECT_TRUE(bow->Flights().InFlight().empty());
    Seconds(3.0f);
    EXPECT_EQ(target.blows, 0);

    // Destroying the weapon destroys its pooled arrows, which live outside its node.
    engine::Ref<Projectile> arrow = Arrow();
    // Destroy gets a frame to take effect, unlike DestroyImmediate. The Ref then tests false,
    // where a raw pointer would dangle, as the fixture's own pointers to the archer's components
    // do from then on.
    engine::Destroy(archer->GetNode());
    Frames(1);
    EXPECT_FALSE(arrow);
}

}  // namespace
}  // namespace attackertest

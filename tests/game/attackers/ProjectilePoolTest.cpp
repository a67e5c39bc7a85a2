// The projectile pool hands out free projectiles before it makes new ones, and flights reuse
// their process objects.
#include "engine/core/Errors.h"
#include "game/gameplay/entities/projectiles/ArrowProcess.h"
#include "game/gameplay/entities/projectiles/ProjectileFlights.h"
#include "game/gameplay/entities/projectiles/ProjectilePool.h"
#include "tests/game/attackers/CombatFixture.h"

namespace attackertest {
namespace {

class PoolTest : public CombatTest {
protected:
    // Each call makes a separate node and pool, so a test can try several templates. The template
    // name must be set before the first Get, which may already have to make a projectile.
    ProjectilePool& MakePool(const std::string& templateName) {
        engine::Node& node = scene.CreateNode("Weapon");
        auto& pool = node.AddComponent<ProjectilePool>();
        pool._template = templateName;
        return pool;
    }
};

TEST_F(PoolTest, FreeProjectilesAreReusedBeforeNewOnesAreMade) {
    ProjectilePool& pool = MakePool("arrow");
    // Get does not reserve what it returns; only Activate marks a projectile as in use. A caller
    // that asks twice without activating gets the same one twice.
    Projectile& a = pool.Get();
    EXPECT_FALSE(a.IsActive()) << "made inactive";
    EXPECT_EQ(&pool.Get(), &a) << "still free";
    a.Activate();
    Projectile& b = pool.Get();
    EXPECT_NE(&b, &a) << "all in use: a new one";
    b.Activate();
    a.Deactivate();
    EXPECT_EQ(&pool.Get(), &a) << "first free in creation order";
    EXPECT_EQ(pool.Projectiles().size(), 2u);
    EXPECT_EQ(a.GetNode().Parent(), nullptr) << "lives at the scene's root";

    // Destroyed reports back: the pool takes it in again.
    a.Activate();
    // The projectile is still read after this call, so Destroy has to put it back in the pool and
    // not free it.
    a.Destroy();
    EXPECT_FALSE(a.IsActive());
}

TEST_F(PoolTest, APreloadedPoolMakesItsProjectilesWhenItStartsAndNoneForTheFirstShots) {
    ProjectilePool& pool = MakePool("arrow");
    // Set before the first frame, because the pool makes its preloaded projectiles when it starts.
    pool._preload = 2;
    Frames(1);
    ASSERT_EQ(pool.Projectiles().size(), 2u);
    Projectile& first = pool.Get();
    first.Activate();
    pool.Get().Activate();
    EXPECT_EQ(pool.Projectiles().size(), 2u);
    EXPECT_EQ(&*pool.Projectiles()[0], &first);
    pool.Get();  // a third in flight at once: made as before
    EXPECT_EQ(pool.Projectiles().size(), 3u);
}

TEST_F(PoolTest, ATemplateWithoutAProjectileIsAClearError) {
    Templates().Add("rock", nlohmann::json::parse(R"({"name": "Rock"})"), "rock.json");
    // A copy has to be instantiated before its lack of a projectile shows, so the pool must remove
    // that copy before it throws.
    EXPECT_THROW(MakePool("rock").Get(), engine::InvalidOperationError);
    EXPECT_THROW(MakePool("missing").Get(), engine::InvalidOperationError);
    EXPECT_EQ(scene.FindRoot("Rock"), nullptr) << "no half-made copy left behind";
}

TEST_F(PoolTest, FlightsReuseTheirProcessObjects) {
    ProjectilePool& pool = MakePool("arrow");
    // The factory runs only when no idle process is left, and Made counts what it produced: three
    // volleys of two launches need 2 processes, not 6.
    ProjectileFlights flights(
        []() -> std::unique_ptr<ProjectileProcess> { return std::make_unique<ArrowProcess>(); });
    Dummy& target = MakeDummy({2, 0, 0});
    for (int volley = 0; volley < 3; ++volley) {
        for (int i = 0; i < 2; ++i) {
            Projectile& p = pool.Get();
            p.Activate();
            flights.Launch(target, p, 1, 20.0f);
        }
        EXPECT_EQ(flights.InFlight().size(), 2u);
        // The limit of 30 frames stops a flight that never lands from hanging the test; the check
        // after the loop fails instead.
        for (int f = 0; f < 30 && !flights.InFlight().empty(); ++f) {
            // Time has to advance first, then the flights are ticked by hand, since this local
            // object belongs to no component.
            rt.Step(kFrame);
            flights.TickAll();
        }
        EXPECT_TRUE(flights.InFlight().empty());
    }
    EXPECT_EQ(flights.Made(), 2u);
    // The argument is a total, not an addition: two processes are already idle, so one more is
    // made.
    flights.Prepare(3);  // prepared processes are the ones the next launches take
    EXPECT_EQ(flights.Made(), 3u);
    for (int i = 0; i < 3; ++i) {
        Projectile& p = pool.Get();
        p.Activate();
        flights.Launch(target, p, 1, 20.0f);
    }
    EXPECT_EQ(flights.Made(), 3u);
    for (int f = 0; f < 30 && !flights.InFlight().empty(); ++f) {
        rt.Step(kFrame);
        flights.TickAll();
    }
    // Three volleys of two and a last one of three: 6 + 3 = 9 blows.
    EXPECT_EQ(target.blows, 9);
    EXPECT_EQ(pool.Projectiles().size(), 3u);

    // A speed of zero must be refused before the flight is listed, or it would stay in flight for
    // good.
    Projectile& p = pool.Get();
    EXPECT_THROW(flights.Launch(target, p, 1, 0.0f), engine::ArgumentOutOfRangeError) << "would never land";
    EXPECT_TRUE(flights.InFlight().empty());
}

}  // namespace
}  // namespace attackertest

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/entities/EntityFixture.h"

using namespace entitytest;

namespace {

using DetectorTest = Battlefield;

std::vector<std::string> Names(const DamageableDetector& d) {
    std::vector<std::string> out;
    for (const DamageableRef& t : d.Targets())
        if (t) out.push_back(t->DamageableOwner().GetNode().Name());
    return out;
}

// "E<i>", built without operator+ on a literal, which GCC 12 misreads at -O3 (-Wrestrict).
std::string Crowd(int i) {
    std::string name = std::to_string(i);
    name.insert(name.begin(), 'E');
    return name;
}

}  // namespace

TEST_F(DetectorTest, TargetsComeAndGoWithTheirCollidersAndTheirDeaths) {
    Unit& unit = MakeUnit("Unit", {0, 0, 0});
    MakeUnit("Friend", {2, 0, 0});
    Enemy& a = MakeEnemy("A", {20, 0, 0});
    Enemy& dead = MakeEnemy("Dead", {30, 0, 0});
    unit.Detector()->TargetAdded.Subscribe(
        [&](IDamageable& t) { events.push_back("+" + t.DamageableOwner().GetNode().Name()); });
    unit.Detector()->TargetRemoved.Subscribe(
        [&](IDamageable& t) { events.push_back("-" + t.DamageableOwner().GetNode().Name()); });
    Frame(2);
    EXPECT_TRUE(unit.Detector()->Targets().empty());  // a friend is no target

    a.GetNode().SetPosition({4, 0, 0});
    Frame(2);
    dead.TakeDamage(1000);
    dead.GetNode().SetPosition({-4, 0, 0});  // a corpse walking in is not listed
    Frame(2);
    EXPECT_EQ(Names(*unit.Detector()), (std::vector<std::string>{"A"}));
    a.GetNode().SetPosition({20, 0, 0});
    Frame(2);
    EXPECT_TRUE(unit.Detector()->Targets().empty());
    EXPECT_EQ(events, (std::vector<std::string>{"+A", "-A"}));

    // An enemy detector lists everything that is not an enemy, in arrival order.
    Enemy& b = MakeEnemy("B", {1, 0, 3});
    Seconds(0.6f);  // its sight grows with its pop-in
    EXPECT_EQ(Names(*b.Detector()), (std::vector<std::string>{"Unit", "Friend"}));
    unit.TakeDamage(1000);
    EXPECT_EQ(Names(*b.Detector()), (std::vector<std::string>{"Friend"}));
}

TEST_F(DetectorTest, TheNearestTargetWinsAndTiesGoToTheEarliestArrival) {
    Unit& unit = MakeUnit("Unit", {0, 0, 0}, 10);
    Enemy& late = MakeEnemy("Late", {40, 0, 0});
    Enemy& early = MakeEnemy("Early", {50, 0, 0});
    Enemy& near = MakeEnemy("Near", {60, 0, 0});
    early.GetNode().SetPosition({0, 0, 4});
    Frame(2);
    late.GetNode().SetPosition({4, 0, 0});  // as near as Early, but later
    Frame(2);
    EXPECT_EQ(Names(*unit.Detector()), (std::vector<std::string>{"Early", "Late"}));
    DamageableDetector& d = *unit.Detector();
    EXPECT_EQ(d.FindNearest(unit.Position()), static_cast<IDamageable*>(&early));
    near.GetNode().SetPosition({0, 3, 0});  // straight 3D distance: height counts
    Frame(2);
    EXPECT_EQ(d.FindNearest(unit.Position()), static_cast<IDamageable*>(&near));
    near.TakeDamage(1000);
    early.TakeDamage(1000);
    EXPECT_EQ(d.FindNearest(unit.Position()), static_cast<IDamageable*>(&late));
}

TEST_F(DetectorTest, ATargetListedTwiceAndADestroyedDetectorStayConsistent) {
    Unit& unit = MakeUnit("Unit", {0, 0, 0});
    Enemy& enemy = MakeEnemy("Enemy", {20, 0, 0});
    // A second body collider on the enemy: listed twice, no duplicate check.
    enemy.GetNode().AddComponent<engine::SphereCollider>().SetRadius(0.3f);
    enemy.GetNode().SetPosition({2, 0, 0});
    Frame(2);
    EXPECT_EQ(Names(*unit.Detector()), (std::vector<std::string>{"Enemy", "Enemy"}));

    unit.Detector()->TargetRemoved.Subscribe([&](IDamageable&) { ++removed; });
    engine::DestroyImmediate(unit.Detector()->GetNode());
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(enemy.Died().ListenerCount(), 0u);  // nothing of the detector is left on its targets
    enemy.TakeDamage(1000);                       // and dying afterwards touches nothing that is gone
    EXPECT_TRUE(enemy.IsDead());
}

// A crowd larger than a detector's own list moves it onto a lent, larger one and back when the
// crowd thins out; arrival order holds throughout, and two crowded detectors keep their own.
TEST_F(DetectorTest, CrowdsPastTheUsualSizeKeepArrivalOrder) {
    Unit& first = MakeUnit("First", {0, 0, 0}, 8);
    Unit& second = MakeUnit("Second", {100, 0, 0}, 8);
    std::vector<Enemy*> crowd;
    for (int i = 0; i < 150; ++i) crowd.push_back(&MakeEnemy(Crowd(i), {300, 0, float(i)}));
    auto bring = [&](int from, int to, engine::Vector3 around) {
        for (int i = from; i < to; ++i)
            crowd[std::size_t(i)]->GetNode().SetPosition(
                around + engine::Vector3{float(i % 10) * 0.4f, 0, float(i / 10 % 10) * 0.4f});
        Frame(2);
    };
    auto names = [](int from, int to) {
        std::vector<std::string> out;
        for (int i = from; i < to; ++i) out.push_back(Crowd(i));
        return out;
    };
    bring(0, 20, {-2, 0, -2});
    bring(20, 40, {-2, 0, -2});  // past the usual size
    bring(40, 80, {98, 0, -2});
    EXPECT_EQ(Names(*first.Detector()), names(0, 40));
    EXPECT_EQ(Names(*second.Detector()), names(40, 80));
    bring(80, 150, {-2, 0, -2});  // past the lent list's size too
    std::vector<std::string> both = names(0, 40), more = names(80, 150);
    both.insert(both.end(), more.begin(), more.end());
    EXPECT_EQ(Names(*first.Detector()), both);
    for (int i = 5; i < 150; ++i)
        if (i < 40 || i >= 80) crowd[std::size_t(i)]->GetNode().SetPosition({300, 0, float(i)});
    Frame(2);
    EXPECT_EQ(Names(*first.Detector()), names(0, 5)) << "back on its own list";
    bring(5, 40, {-2, 0, -2});
    EXPECT_EQ(Names(*first.Detector()), names(0, 40));
    EXPECT_EQ(Names(*second.Detector()), names(40, 80));
}

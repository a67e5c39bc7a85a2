/*
 * Drives Health on bare nodes, with no agent around it, and compares both the resulting amount and
 * what AmountChanged reports. A table covers ordinary, clamped and extreme changes, and a second
 * test covers refused negative amounts and a new ceiling. Listeners subscribe only after the
 * starting amount is reached, so preparing a case is not recorded as a change.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "tests/game/entities/EntityFixture.h"

using namespace entitytest;

namespace {

struct HealthCase {
    const char* name;
    int start;  // of 50
    bool add;
    int amount;
    int expected;
    std::optional<int> delta;  // the event's delta, none when nothing is raised
};

using HealthTest = Battlefield;

}  // namespace

TEST_F(HealthTest, ChangesClampAndAreAnnouncedOnlyWhenTheAmountMoves) {
    // The reported delta is the real movement, not the amount asked for: 45 plus 10 stops at 50
    // and reports 5. Adding INT_MAX to 10 would overflow a plain int sum, so that row holds only
    // if the clamp avoids it.
    const HealthCase cases[] = {
        {"hit", 50, false, 30, 20, -30},
        {"overkill reports the old amount", 50, false, 80, 0, -50},
        {"hit at zero", 0, false, 5, 0, std::nullopt},
        {"zero damage", 50, false, 0, 50, std::nullopt},
        {"heal when full", 50, true, 10, 50, std::nullopt},
        {"heal past the ceiling", 45, true, 10, 50, 5},
        {"huge heal does not wrap", 10, true, INT_MAX, 50, 40},
        {"huge hit does not wrap", 50, false, INT_MAX, 0, -50},
    };
    for (const HealthCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto& health = scene.CreateNode(c.name).AddComponent<Health>();
        health._maxAmount = 50;
        health.Construct();
        if (c.start < 50) health.Subtract(50 - c.start);
        std::vector<std::pair<int, int>> raised;
        health.AmountChanged.Subscribe([&](Health& h, int amount, int delta) {
            EXPECT_EQ(&h, &health);
            raised.emplace_back(amount, delta);
        });
        c.add ? health.Add(c.amount) : health.Subtract(c.amount);
        EXPECT_EQ(health.Amount(), c.expected);
        // Comparing the whole list also demands that exactly one event was raised.
        if (c.delta)
            EXPECT_EQ(raised, (std::vector<std::pair<int, int>>{{c.expected, *c.delta}}));
        else
            EXPECT_TRUE(raised.empty());
    }
}

TEST_F(HealthTest, NegativeAmountsFailWithTheirMessagesAndChangeNothing) {
    auto& health = scene.CreateNode("H").AddComponent<Health>();
    health.Construct();
    // Leaves 90 of the default 100, with room on both sides: a wrongly applied Add(-1) would show
    // as 89 and a Subtract(-1) as 91, where a full Health could hide the latter behind its
    // ceiling.
    health.Subtract(10);
    int raised = 0;
    health.AmountChanged.Subscribe([&](Health&, int, int) { ++raised; });
    try {
        health.Add(-1);
        FAIL() << "Add(-1) did not throw";
    } catch (const engine::ArgumentOutOfRangeError& e) {
        EXPECT_STREQ(e.what(), "Health addition amount can't be negative");
        EXPECT_EQ(e.Parameter(), "amount");
    }
    try {
        health.Subtract(-1);
        FAIL() << "Subtract(-1) did not throw";
    } catch (const engine::ArgumentOutOfRangeError& e) {
        EXPECT_STREQ(e.what(), "Health subtraction amount can't be negative");
        EXPECT_EQ(e.Parameter(), "amount");
    }
    EXPECT_EQ(health.Amount(), 90);
    EXPECT_EQ(raised, 0);
    health.SetMaxAmount(300);  // a new ceiling refills quietly
    EXPECT_EQ(health.Amount(), 300);
    EXPECT_EQ(health.MaxAmount(), 300);
    EXPECT_EQ(raised, 0);
}

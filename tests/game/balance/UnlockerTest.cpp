/*
 * Checks the two questions put to an unlock schedule: whether a wished kind and type is unlocked
 * at the player's level, and whether an entry is due for announcement. The first holds from the
 * entry's level on, the second only at exactly that level. The level is not passed in but read
 * from Statistics, so each test sets it there before asking, under a fixture that gives it a store
 * of its own.
 */
#include <gtest/gtest.h>

#include "game/progression/Statistics.h"
#include "game/progression/Unlocker.h"
#include "tests/game/balance/ProgressFixture.h"

namespace {

using Gameplay::Entities::AgentType;
using Gameplay::Entities::ObstacleType;

// The obstacle and defender arguments are fillers the constructor requires; the kind decides which
// type field counts.
UnlockElement Agent(int level, AgentType type) {
    return UnlockElement(level, UnlockType::Agent, type, ObstacleType::Fence,
                         Defenders::DefenderType::Mortar);
}
UnlockElement Obstacle(int level, ObstacleType type) {
    return UnlockElement(level, UnlockType::Obstacle, AgentType::MeleeA, type,
                         Defenders::DefenderType::Mortar);
}
UnlockWish WishAgent(AgentType type) {
    UnlockWish wish;
    wish.SetAgentType(type);
    return wish;
}

using UnlockerTest = ProgressFixture;

TEST_F(UnlockerTest, TypesUnlockFromTheirLevelAndAreAnnouncedAtItOnly) {
    Unlocker unlocker({Agent(1, AgentType::MeleeA), Agent(3, AgentType::ArcherA)});
    const UnlockElement* announced = nullptr;

    Statistics::SetPlayerLevel(2);
    EXPECT_TRUE(unlocker.IsUnlock(WishAgent(AgentType::MeleeA)));
    EXPECT_FALSE(unlocker.IsUnlock(WishAgent(AgentType::ArcherA)));
    EXPECT_FALSE(unlocker.HasUnlock(announced));
    EXPECT_EQ(announced, nullptr);

    Statistics::SetPlayerLevel(3);
    EXPECT_TRUE(unlocker.IsUnlock(WishAgent(AgentType::ArcherA)));
    ASSERT_TRUE(unlocker.HasUnlock(announced));
    // Comparing addresses shows that the result points into the unlocker's own list, so it must
    // not be used after the unlocker is gone.
    EXPECT_EQ(announced, &unlocker.UnlockList()[1]);

    Statistics::SetPlayerLevel(4);
    EXPECT_FALSE(unlocker.HasUnlock(announced));
    EXPECT_TRUE(unlocker.IsUnlock(WishAgent(AgentType::ArcherA)));
    EXPECT_FALSE(unlocker.IsUnlock(WishAgent(AgentType::Spear))) << "a kind with no entry never unlocks";
}

TEST_F(UnlockerTest, KindAndTypeMustBothMatch) {
    // Fence and MeleeA share the value 0; an obstacle entry must not unlock the agent.
    Unlocker unlocker({Obstacle(1, ObstacleType::Fence), Agent(1, AgentType::ArcherB)});
    Statistics::SetPlayerLevel(1);
    UnlockWish fence;
    fence.SetObstacleType(ObstacleType::Fence);
    EXPECT_TRUE(unlocker.IsUnlock(fence));
    // Both values are 0, so comparing the type number without the kind would wrongly succeed here.
    EXPECT_FALSE(unlocker.IsUnlock(WishAgent(AgentType::MeleeA)));
    EXPECT_FALSE(unlocker.IsUnlock(UnlockWish{})) << "a wish of kind None is never unlocked";
}

TEST_F(UnlockerTest, TheFirstEntryOfALevelIsAnnouncedAndEveryOneUnlocks) {
    Unlocker unlocker({Agent(2, AgentType::Spear), Obstacle(2, ObstacleType::Stakes)});
    Statistics::SetPlayerLevel(2);
    const UnlockElement* announced = nullptr;
    // Two entries share level 2; list order decides which one is announced.
    ASSERT_TRUE(unlocker.HasUnlock(announced));
    EXPECT_EQ(announced->AgentType(), AgentType::Spear);
    UnlockWish stakes;
    stakes.SetObstacleType(ObstacleType::Stakes);
    EXPECT_TRUE(unlocker.IsUnlock(stakes));

    // With no entries, both questions are answered with false.
    Unlocker empty;
    EXPECT_FALSE(empty.HasUnlock(announced));
    EXPECT_FALSE(empty.IsUnlock(stakes));
}

}  // namespace

#include "game/common/RandomNoRepeat.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Random.h"

namespace {

TEST(RandomNoRepeat, ACountOfOneAlwaysGivesZero) {
    RandomNoRepeat bag;
    bag.Init(1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(bag.GetAvailable(), 0);
}

TEST(RandomNoRepeat, CyclesArePermutationsThatNeverRepeatAcrossTheBoundary) {
    for (int count : {2, 3, 5}) {
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            engine::Random::Global().Seed(seed);
            RandomNoRepeat bag;
            bag.Init(count);
            int previous = -1;
            for (int cycle = 0; cycle < 30; ++cycle) {
                std::vector<int> values;
                for (int i = 0; i < count; ++i) values.push_back(bag.GetAvailable());
                ASSERT_NE(values.front(), previous)
                    << "count " << count << " seed " << seed << " cycle " << cycle;
                previous = values.back();
                std::sort(values.begin(), values.end());
                for (int i = 0; i < count; ++i) ASSERT_EQ(values[static_cast<std::size_t>(i)], i);
            }
        }
    }
}

TEST(RandomNoRepeat, OutOfRangeIdsAndAnEmptyBagGiveMinusOne) {
    RandomNoRepeat empty;
    empty.Init(0);
    EXPECT_EQ(empty.GetAvailable(), -1);

    RandomNoRepeat bag;
    bag.Init(3);
    const auto before = bag.Available();
    EXPECT_EQ(bag.GetAvailableAtId(-1), -1);
    EXPECT_EQ(bag.GetAvailableAtId(3), -1);
    EXPECT_EQ(bag.Available(), before);

    // Second cycle: only two values are left to pick from, so id 2 is out of reach even after a
    // fresh cycle starts (the value that ended the first cycle is held back).
    for (int i = 0; i < 4; ++i) bag.GetAvailable();
    bag.GetAvailableAtId(0);
    bag.GetAvailableAtId(0);
    EXPECT_EQ(bag.GetAvailableAtId(2), -1);
    EXPECT_GE(bag.GetAvailable(), 0);

    // Asked mid-cycle, the unreachable id keeps the values this cycle has left.
    RandomNoRepeat mid;
    mid.Init(4);
    mid.GetAvailableAtId(0);
    mid.GetAvailableAtId(0);
    EXPECT_EQ(mid.GetAvailableAtId(3), -1);  // a new cycle would hold only three values
    EXPECT_EQ(mid.Available(), (std::vector<int>{2, 3}));
    EXPECT_EQ(mid.GetAvailableAtId(2), 3) << "reachable: a new cycle {0, 2, 3} starts, 1 held back";
}

TEST(RandomNoRepeat, PicksByPositionAmongTheValuesLeft) {
    RandomNoRepeat bag;
    bag.Init(4);
    EXPECT_EQ(bag.GetAvailableAtId(2), 2);
    EXPECT_EQ(bag.GetAvailableAtId(2), 3);  // 0, 1, 3 are left
    EXPECT_EQ(bag.Available(), (std::vector<int>{0, 1}));
}

}  // namespace

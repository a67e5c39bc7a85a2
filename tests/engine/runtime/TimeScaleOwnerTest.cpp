/*
 * Checks that named sources each hold a factor and that the global time scale is the product of
 * them all. The table is static and limited in size, so the fixture empties it around each test.
 */
#include "engine/runtime/TimeScaleOwner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

#include "engine/runtime/Time.h"

using engine::Time;
using engine::TimeScaleOwner;

class TimeScaleOwnerTest : public ::testing::Test {
protected:
    void SetUp() override { TimeScaleOwner::Reset(); }
    void TearDown() override { TimeScaleOwner::Reset(); }
};

// Requests compose; lifting one leaves the others in force.
TEST_F(TimeScaleOwnerTest, FactorsComposeAndClearIndependently) {
    TimeScaleOwner::Set("speed", 2);
    TimeScaleOwner::Set("tutorial", 1.5f);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 3.0f);

    TimeScaleOwner::Set("tutorial", 0);  // a freeze holds through a speed change
    TimeScaleOwner::Set("speed", 3);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);

    TimeScaleOwner::Clear("tutorial");
    EXPECT_FLOAT_EQ(Time::TimeScale(), 3.0f);
    // A source with no request reads as the neutral factor 1.
    EXPECT_FLOAT_EQ(TimeScaleOwner::Get("tutorial"), 1.0f);
    TimeScaleOwner::Clear("absent");
    EXPECT_FLOAT_EQ(Time::TimeScale(), 3.0f);
}

TEST_F(TimeScaleOwnerTest, RefusesBadFactorsAndKeepsTheOldOne) {
    TimeScaleOwner::Set("pause", 0.5f);
    for (float bad : {-1.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
        TimeScaleOwner::Set("pause", bad);
    // Had the empty name been accepted, its 0 would have pulled the product from 0.5 to 0.
    TimeScaleOwner::Set("", 0);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
}

TEST_F(TimeScaleOwnerTest, TableFullRefusesNewSourcesOnly) {
    for (int i = 0; i < TimeScaleOwner::kMaxSources; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "s%d", i);
        // Factor 1 takes up a slot yet leaves the product at 1, so a refused 0 is easy to tell
        // from an accepted one.
        TimeScaleOwner::Set(name, 1);
    }
    TimeScaleOwner::Set("one-too-many", 0);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    TimeScaleOwner::Set("s0", 2);  // existing sources still update
    EXPECT_FLOAT_EQ(Time::TimeScale(), 2.0f);
}

/*
 * Pins down the arithmetic of the energy store and its change reports: spending is all or nothing,
 * adding stops at the maximum, and a new maximum refills the store. Counted tallies the reports,
 * and the tests zero its counter after setup so that only the calls under test are counted.
 */
#include "game/gameplay/abilities/EnergyStorage.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Errors.h"

using Gameplay::Abilities::EnergyStorage;
using Gameplay::Abilities::IEnergyStorage;

namespace {
struct Counted {
    EnergyStorage storage;
    int changes = 0;
    Counted() {
        // The listener captures this object's address, so a Counted must not be copied or moved
        // once built.
        storage.Changed().Subscribe([this](IEnergyStorage&) { ++changes; });
    }
};
}  // namespace

TEST(EnergyStorage, SpendSucceedsOnlyWhenCovered) {
    Counted c;
    c.storage.SetMax(5);
    c.changes = 0;
    EXPECT_TRUE(c.storage.TrySpend(5));
    EXPECT_EQ(c.storage.Amount(), 0);
    EXPECT_FALSE(c.storage.TrySpend(1));
    EXPECT_TRUE(c.storage.TrySpend(0));  // spending nothing succeeds and reports
    EXPECT_EQ(c.changes, 2);
}

TEST(EnergyStorage, AddClampsToMaxAndAlwaysReports) {
    Counted c;
    c.storage.SetMax(10);
    ASSERT_TRUE(c.storage.TrySpend(2));
    c.changes = 0;
    // 8 + 5 would give 13, so the amount is cut to 10.
    c.storage.Add(5);
    EXPECT_EQ(c.storage.Amount(), 10);
    c.storage.Add(0);
    c.storage.Add(INT_MAX);  // no wrap past the maximum
    EXPECT_EQ(c.storage.Amount(), 10);
    EXPECT_EQ(c.changes, 3);
}

TEST(EnergyStorage, SetMaxFillsAndNegativeAmountsThrowWithTheirMessages) {
    EnergyStorage storage;
    storage.SetMax(20);
    ASSERT_TRUE(storage.TrySpend(17));
    // Only 3 of 20 are left here; the new maximum yields 30, not 3 or 13.
    storage.SetMax(30);
    EXPECT_EQ(storage.Amount(), 30);
    EXPECT_EQ(storage.MaxAmount(), 30);
    try {
        storage.TrySpend(-1);
        FAIL();
    } catch (const engine::ArgumentOutOfRangeError& e) {
        EXPECT_STREQ(e.what(), "Subtraction amount must not be negative");
    }
    try {
        storage.Add(-1);
        FAIL();
    } catch (const engine::ArgumentOutOfRangeError& e) {
        EXPECT_STREQ(e.what(), "Addition amount must not be negative");
    }
    EXPECT_EQ(storage.Amount(), 30);
}

/*
 * Checks that engine::Random repeats itself for equal seeds and stays within its ranges.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

TEST(Random, SameSeedSameSequenceAndRangesHold) {
    engine::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        int x = a.Range(-3, 7);
        EXPECT_EQ(x, b.Range(-3, 7));
        EXPECT_GE(x, -3);
        EXPECT_LT(x, 7);
        differs |= x != c.Range(-3, 7);
        float f = a.Range(0.5f, 1.5f);
        // Discarded draws keep b in step with a, so the next x still matches.
        b.Range(0.5f, 1.5f);
        EXPECT_GE(f, 0.5f);
        EXPECT_LE(f, 1.5f);
        EXPECT_LE(a.InsideUnitCircle().SqrMagnitude(), 1.0f);
        b.InsideUnitCircle();
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(a.Range(5, 5), 5);
}

TEST(Random, IntegerRangeCoversEveryValue) {
    engine::Random r(7);
    int seen[4] = {};
    for (int i = 0; i < 400; ++i) ++seen[r.Range(0, 4)];
    // 400 draws over 4 values average 100 each, so 60 leaves room for chance.
    for (int n : seen) EXPECT_GT(n, 60);
}

#pragma once
// Approximate comparisons of engine math values in tests.
#include <gtest/gtest.h>

#include "engine/core/Vector3.h"

namespace testsupport {

inline void ExpectNear(engine::Vector3 a, engine::Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace testsupport

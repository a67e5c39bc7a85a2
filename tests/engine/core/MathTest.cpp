/*
 * Checks Quaternion's Euler angles, look rotation and bounded turning against known directions, in
 * degrees.
 */
#include <gtest/gtest.h>

#include "tests/support/MathExpect.h"

#include "engine/core/Quaternion.h"

using engine::Quaternion;
using engine::Vector3;

using testsupport::ExpectNear;

TEST(Quaternion, YawTurnsForwardToRight) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
    ExpectNear(Quaternion::Euler(0, 90, 0).EulerAngles(), {0, 90, 0});
}

TEST(Quaternion, LookRotationFacesTheDirectionAndRotateTowardsIsBounded) {
    Vector3 dir = Vector3{1, 0, 1}.Normalized();
    Quaternion look = Quaternion::LookRotation(dir);
    ExpectNear(look * Vector3::Forward(), dir);
    Quaternion step = Quaternion::RotateTowards(Quaternion::Identity(), look, 10);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), step), 10, 1e-2f);
    // Forward and dir are 45 degrees apart: a limit of 10 stops short, while 90 exceeds the gap
    // and must return look itself, exactly.
    EXPECT_EQ(Quaternion::RotateTowards(Quaternion::Identity(), look, 90), look);
}

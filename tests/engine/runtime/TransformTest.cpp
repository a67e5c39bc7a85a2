#include <gtest/gtest.h>

#include "tests/support/MathExpect.h"

#include "engine/runtime/Runtime.h"

using namespace engine;

using testsupport::ExpectNear;

TEST(Transform, WorldFollowsParentsAndReparentingKeepsTheWorldPose) {
    Runtime rt;
    Scene& s = rt.Scenes().CreateScene("S");
    Node& root = s.CreateNode("Root");
    root.SetLocalPosition({10, 0, 0});
    root.SetLocalRotation(Quaternion::Euler(0, 90, 0));
    root.SetLocalScale({2, 2, 2});
    Node& child = root.CreateChild("Child");
    child.SetLocalPosition({0, 0, 1});
    ExpectNear(child.Position(), {12, 0, 0});
    std::uint32_t version = child.TransformVersion();
    root.SetLocalPosition({0, 0, 0});
    root.SetLocalPosition({1, 0, 0});  // twice while the child was not read
    EXPECT_NE(child.TransformVersion(), version);
    ExpectNear(child.Position(), {3, 0, 0});

    child.SetParent(nullptr);
    ExpectNear(child.Position(), {3, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
    child.SetPosition({0, 5, 0});
    ExpectNear(root.InverseTransformPoint(child.Position()), {0, 2.5f, -0.5f});
    EXPECT_EQ(s.Roots().size(), 2u);
    child.SetParent(&root, false);
    EXPECT_EQ(child.Parent(), &root);
    root.SetParent(&child);  // a cycle is refused
    EXPECT_EQ(root.Parent(), nullptr);
    EXPECT_EQ(root.Find("Child"), &child);
}

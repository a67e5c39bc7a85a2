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

// Descendants are recomputed when read, against the version of their parent they last saw; a write
// of the value a node already holds changes nothing, so what watches the version (colliders) is left
// alone.
TEST(Transform, DeepDescendantsFollowEveryMoveAndSameValueWritesKeepTheVersion) {
    Runtime rt;
    Scene& s = rt.Scenes().CreateScene("S");
    Node& root = s.CreateNode("Root");
    Node& mid = root.CreateChild("Mid");
    mid.SetLocalPosition({0, 0, 1});
    Node& leaf = mid.CreateChild("Leaf");
    leaf.SetLocalPosition({1, 0, 0});
    ExpectNear(leaf.Position(), {1, 0, 1});

    root.SetPosition({5, 0, 0});
    ExpectNear(mid.Position(), {5, 0, 1});  // the middle one is read, the leaf is not
    root.SetPosition({7, 0, 0});
    ExpectNear(leaf.Position(), {8, 0, 1});
    mid.SetLocalRotation(Quaternion::Euler(0, 90, 0));
    ExpectNear(leaf.Position(), {7, 0, 0});

    Node& other = s.CreateNode("Other");
    other.SetPosition({0, 3, 0});
    ExpectNear(other.Position(), {0, 3, 0});
    leaf.SetParent(&other, false);
    ExpectNear(leaf.Position(), {1, 3, 0});

    const std::uint32_t version = leaf.TransformVersion();
    other.SetPosition(other.Position());
    leaf.SetLocalPosition(leaf.LocalPosition());
    leaf.SetLocalRotation(leaf.LocalRotation());
    leaf.SetLocalScale(leaf.LocalScale());
    EXPECT_EQ(leaf.TransformVersion(), version);
    other.SetPosition({0, 4, 0});
    EXPECT_NE(leaf.TransformVersion(), version);
    ExpectNear(leaf.Position(), {1, 4, 0});
}

#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace engine {
namespace {

// GPU copies are keyed by id: a mesh freed and another allocated in its place must not share one.
TEST(MeshTest, IdsAreNeverReusedEvenWhenAnAddressIs) {
    std::set<std::uint64_t> seen;
    for (int i = 0; i < 100; ++i) {
        auto mesh = std::make_unique<Mesh>();
        EXPECT_TRUE(seen.insert(mesh->Id()).second);
    }
    Mesh original;
    original.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    original.indices = {0, 2, 1};
    Mesh copy = original;
    EXPECT_NE(copy.Id(), original.Id());
    EXPECT_EQ(copy.vertices.size(), 3u);
    const std::uint64_t before = copy.Id();
    copy = original;
    EXPECT_NE(copy.Id(), before);
    EXPECT_EQ(copy.Problem(), "");
}

}  // namespace
}  // namespace engine

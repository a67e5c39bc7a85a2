#include "engine/render/InstanceBatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace engine {
namespace {

// A battle's worth of renderers becomes one batch per shape (and mesh), opaque before blended.
TEST(InstanceBatcherTest, GroupsThousandsOfItemsByShapeMeshAndBlending) {
    Material solid = Material::Default();
    solid.SetColor(Material::kColor, Color{0.2f, 0.4f, 0.8f, 1});
    Material ghost = Material::Default();
    ghost.SetColor(Material::kColor, Color{1, 1, 1, 0.5f});
    ghost.SetColor(Material::kEmissionColor, Color::Red());
    Mesh ground;
    ground.vertices = {{0, 0, 0}, {10, 0, 0}, {0, 0, 10}};
    ground.indices = {0, 1, 2};

    std::vector<RenderItem> items;
    for (int i = 0; i < 4000; ++i) {
        const auto shape = static_cast<ShapeKind>(i % 5);
        items.push_back({Matrix4::TRS({static_cast<float>(i % 50), 0, static_cast<float>(i / 50)},
                                      Quaternion::Identity(), {1, 2, 1}),
                         shape, nullptr, i % 100 == 0 ? &ghost : &solid});
    }
    items.push_back({Matrix4::Identity(), ShapeKind::Mesh, &ground, &solid});
    items.push_back({Matrix4::Identity(), ShapeKind::Mesh, nullptr, &solid});  // no mesh: skipped

    InstanceBatcher batcher;
    batcher.Build(items);
    std::size_t instances = 0, blended = 0;
    bool seenBlended = false;
    for (const InstanceBatch* b : batcher.Batches()) {
        instances += b->instances.size();
        if (b->blended) {
            seenBlended = true;
            blended += b->instances.size();
            EXPECT_EQ(b->instances[0].emission[0], 1.0f);
        } else {
            EXPECT_FALSE(seenBlended) << "opaque batches come first";
        }
    }
    EXPECT_EQ(batcher.Batches().size(), 5u + 1u + 1u);  // five shapes, the mesh, the ghosts (all boxes)
    EXPECT_EQ(instances, 4001u);
    EXPECT_EQ(blended, 40u);

    // Normals of a stretched shape use the inverse-transpose: a 1 x 2 x 1 scale shortens y.
    const InstanceData& d = batcher.Batches()[0]->instances[0];
    EXPECT_FLOAT_EQ(d.normal[0] / d.normal[4], 2.0f);
    const DrawBounds& bounds = batcher.Bounds();
    EXPECT_FALSE(bounds.empty);
    EXPECT_GT(bounds.radius, 40.0f);

    batcher.Build({});
    EXPECT_TRUE(batcher.Batches().empty());
    EXPECT_TRUE(batcher.Bounds().empty);
}

}  // namespace
}  // namespace engine

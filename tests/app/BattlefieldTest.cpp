// Where the autoplayer lays its strokes: the points where roads pass at a distance from the
// Shelter, with the road's direction towards the Shelter, one per road however the road is drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/Battlefield.h"
#include "tests/support/MathExpect.h"

namespace {

using engine::Vector3;
using Segment = Battlefield::Segment;

TEST(Battlefield, CrossingsLieOnEachRoadAtTheDistanceAndPointAtTheShelter) {
    const Vector3 front{0, 0, -10};
    const struct {
        const char* name;
        std::vector<Segment> roads;
        float distance;
        std::vector<Vector3> points;
    } cases[] = {
        // A strip may be drawn from either end: "along" still points at the Shelter.
        {"straight, drawn towards the Shelter", {{{0, 0, 20}, {0, 0, -10}}}, 5, {{0, 0, -5}}},
        {"straight, drawn away from it", {{{0, 0, -10}, {0, 0, 20}}}, 5, {{0, 0, -5}}},
        {"past the road's far end", {{{0, 0, 20}, {0, 0, -10}}}, 40, {}},
        // A bend: the near leg at a short distance, the far leg further out.
        {"bend, near leg", {{{8, 0, 10}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, -10}}}, 4, {{0, 0, -6}}},
        {"bend, far leg",
         {{{8, 0, 10}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, -10}}},
         std::sqrt(241.0f),
         {{4, 0, 5}}},
        // Two roads meeting at the Shelter: two crossings far out (left first), one close in,
        // where they are closer together than a road is wide (the first road's is kept).
        {"two roads far out",
         {{{6, 0, 14}, {0, 0, -10}}, {{-6, 0, 14}, {0, 0, -10}}},
         std::sqrt(612.0f) / 2,
         {{-3, 0, 2}, {3, 0, 2}}},
        {"two roads close in",
         {{{6, 0, 14}, {0, 0, -10}}, {{-6, 0, 14}, {0, 0, -10}}},
         1,
         {{0.2425f, 0, -9.03f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Battlefield field(front, c.roads);
        const std::vector<RoadCrossing> found = field.CrossingsAt(c.distance);
        ASSERT_EQ(found.size(), c.points.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            testsupport::ExpectNear(found[i].point, c.points[i], 0.05f);
            EXPECT_NEAR((found[i].point - front).Magnitude(), c.distance, 1e-3f);
            // One step along the road brings the Shelter nearer.
            EXPECT_LT((found[i].point + found[i].along - front).Magnitude(), c.distance);
            EXPECT_NEAR(found[i].along.Magnitude(), 1, 1e-4f);
        }
    }
}

}  // namespace

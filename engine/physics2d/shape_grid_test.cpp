#include "engine/physics2d/shape_grid.h"

#include "engine/physics2d/test_polygons.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fm {
namespace {

// Small and large boxes, ties and single points: every intersecting box exactly once.
TEST(ShapeGridTest, FindsEachIntersectingBoxExactlyOnce) {
    std::mt19937 rng(1);
    const Bounds2D world{{-100.0f, -100.0f}, {100.0f, 100.0f}};
    std::uniform_real_distribution<float> size(0.0f, 30.0f);
    for (const int count : {0, 1, 2, 3, 7, 40, 300}) {
        std::vector<Bounds2D> boxes;
        std::vector<std::uint32_t> items;
        for (int i = 0; i < count; ++i) {
            const Vector2 c = test::RandomPointIn(rng, world);
            boxes.push_back(Bounds2D::FromCenterExtents(c, {size(rng), size(rng)}));
            items.push_back(static_cast<std::uint32_t>(1000 + i));
        }
        for (int i = 0; i < count / 4; ++i) {
            boxes.push_back({{1.0f, 1.0f}, {2.0f, 2.0f}});
            items.push_back(static_cast<std::uint32_t>(5000 + i));
        }
        if (count > 0) {
            boxes.push_back({{-150.0f, -120.0f}, {150.0f, 120.0f}});  // kept beside the grid
            items.push_back(9000);
        }
        ShapeGrid grid;
        grid.Build(boxes, items);
        for (int q = 0; q < 300; ++q) {
            Bounds2D query{{-130.0f, -130.0f}, {130.0f, 130.0f}};
            query = Bounds2D::FromCenterExtents(test::RandomPointIn(rng, query), {size(rng), size(rng)});
            std::vector<std::uint32_t> found;
            grid.Query(query, [&](std::uint32_t item) { found.push_back(item); });
            std::vector<std::uint32_t> expected;
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                if (boxes[i].Intersects(query)) expected.push_back(items[i]);
            }
            std::sort(found.begin(), found.end());
            std::sort(expected.begin(), expected.end());
            ASSERT_EQ(found, expected) << "count " << count;
        }
    }
}

}  // namespace
}  // namespace fm

/*
 * Compares the grid's answers with a plain scan over the same random boxes, for sets from empty to
 * several hundred. Each set is built into a fresh grid once, then queried 300 times with the
 * filter changing between queries, so a bit set kept for an earlier filter would give a wrong
 * answer.
 */
#include "engine/physics2d/shape_grid.h"

#include "engine/physics2d/test_polygons.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fm {
namespace {

// Everything; two of three layers; triggers left out.
constexpr ShapeGrid::Filter kFilters[] = {{~0u, true}, {0b011u, true}, {~0u, false}};

// Small and large boxes, ties and single points: every intersecting box that passes the filter
// exactly once.
TEST(ShapeGridTest, FindsEachIntersectingBoxThatPassesTheFilterExactlyOnce) {
    std::mt19937 rng(1);
    const Bounds2D world{{-100.0f, -100.0f}, {100.0f, 100.0f}};
    std::uniform_real_distribution<float> size(0.0f, 30.0f);
    for (const int count : {0, 1, 2, 3, 7, 40, 300}) {
        std::vector<ShapeGrid::Box> boxes;
        for (int i = 0; i < count; ++i) {
            const Vector2 c = test::RandomPointIn(rng, world);
            boxes.push_back({Bounds2D::FromCenterExtents(c, {size(rng), size(rng)}),
                             static_cast<std::uint32_t>(1000 + i), 1u << (i % 3), i % 5 == 0});
        }
        // Identical boxes land in the same cells and differ only in their bit. A count of 300 adds
        // 75, making 375 grid entries in six words; 40 adds 10, and those 50 entries fit in one.
        for (int i = 0; i < count / 4; ++i) {
            boxes.push_back({{{1.0f, 1.0f}, {2.0f, 2.0f}}, static_cast<std::uint32_t>(5000 + i)});
        }
        if (count > 0) {
            boxes.push_back({{{-150.0f, -120.0f}, {150.0f, 120.0f}}, 9000, 2u, true});  // kept beside the grid
        }
        ShapeGrid grid;
        grid.Build(boxes);
        for (int q = 0; q < 300; ++q) {
            Bounds2D query{{-130.0f, -130.0f}, {130.0f, 130.0f}};
            query = Bounds2D::FromCenterExtents(test::RandomPointIn(rng, query), {size(rng), size(rng)});
            const ShapeGrid::Filter filter = kFilters[static_cast<std::size_t>(q) % std::size(kFilters)];
            std::vector<std::uint32_t> found;
            grid.Query(query, filter, [&](std::uint32_t item) { found.push_back(item); });
            std::vector<std::uint32_t> expected;
            for (const ShapeGrid::Box& box : boxes) {
                const bool passes = (box.layers & filter.layers) != 0 && (filter.triggers || !box.trigger);
                if (box.bounds.Intersects(query) && passes) expected.push_back(box.item);
            }
            // Visits come in no set order, hence the sorting; a box visited twice stays in the
            // list as a duplicate and fails the comparison.
            std::sort(found.begin(), found.end());
            std::sort(expected.begin(), expected.end());
            ASSERT_EQ(found, expected) << "count " << count;
        }
    }
}

}  // namespace
}  // namespace fm

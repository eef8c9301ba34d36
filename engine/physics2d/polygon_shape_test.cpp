/*
 * Checks the polygon's queries in two ways: against slow references over random polygons with
 * holes, and against small shapes whose answers can be worked out by hand. The random test scales
 * the paths up front and measures them directly, while the shape keeps unscaled paths and applies
 * the scale during the query, so agreement shows that both routes describe the same geometry.
 * Generators have fixed seeds, so a failing round repeats.
 */
#include "engine/physics2d/polygon_shape.h"

#include "engine/physics2d/test_polygons.h"

#include <gtest/gtest.h>

namespace fm {
namespace {

// `name` also becomes the suffix of the generated test name, so it must be unique and made of
// letters and digits.
struct ScaleCase {
    const char* name;
    Vector2 scale;
    friend void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }
};

class PolygonShapeScaleTest : public ::testing::TestWithParam<ScaleCase> {};

// Queries run in the scaled frame; references use the scaled paths directly.
TEST_P(PolygonShapeScaleTest, QueriesMatchBruteForceOnRandomPolygonsWithHoles) {
    const Vector2 scale = GetParam().scale;
    std::mt19937 rng(3);
    for (int round = 0; round < 6; ++round) {
        const test::Paths paths = test::RandomPolygonWithHoles(rng, 4 + round, 30);
        PolygonShape shape;
        shape.SetPaths(paths);
        const test::Paths scaled = test::MapPaths(paths, [&](Vector2 p) { return p * scale; });
        // The absolute value keeps min below max under a mirrored scale: with x scale -1 the
        // corners would otherwise be 60 and -60.
        const Bounds2D box{Vector2{-60.0f, -60.0f} * glm::abs(scale), Vector2{60.0f, 60.0f} * glm::abs(scale)};
        for (int i = 0; i < 3000; ++i) {
            const Vector2 q = test::RandomPointIn(rng, box);
            const double distance = test::ReferenceBoundaryDistance(scaled, q);
            const Vector2 c = shape.ClosestBoundaryPoint(q, scale);
            // The tolerance grows with distance because float error does: about 1e-4 beside the
            // wall, 0.0101 at distance 100.
            ASSERT_NEAR(glm::distance(c, q), distance, 1e-4 * (1.0 + distance)) << q.x << ", " << q.y;
            ASSERT_NEAR(test::ReferenceBoundaryDistance(scaled, c), 0.0, 1e-4);  // c lies on the boundary
            if (distance < 1e-3) continue;  // containment right at the boundary may go either way
            const bool inside = test::ReferenceContains(scaled, q);
            ASSERT_EQ(shape.Contains(q, scale), inside);
            for (const float radius : {0.5f, 2.0f, 7.0f}) {
                // On the rim of the disc, rounding alone can decide the answer, so such radii are
                // skipped.
                if (std::abs(distance - radius) < 1e-3) continue;
                ASSERT_EQ(shape.OverlapsDisc(q, radius, scale), inside || distance <= radius);
            }
        }
    }
}

// Unit and Uniform can use the nearest-edge cells, with prepared and per-query scaled segments
// respectively. Squashed and Mirrored have unequal axis magnitudes, so they get no cell and go
// through the edge grid.
INSTANTIATE_TEST_SUITE_P(Scales, PolygonShapeScaleTest,
                         ::testing::Values(ScaleCase{"Unit", {1.0f, 1.0f}},
                                           ScaleCase{"Uniform", {2.5f, 2.5f}},
                                           ScaleCase{"Squashed", {0.3f, 1.7f}},
                                           ScaleCase{"Mirrored", {-1.0f, 2.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PolygonShapeTest, FarPointsFindTheNearestEdge) {
    PolygonShape shape;
    const test::Paths square = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
    shape.SetPaths(square);
    EXPECT_EQ(shape.ClosestBoundaryPoint({500, 5}, {1, 1}), Vector2(10, 5));
    // The corner is shared by two edges; exact equality holds because an edge's end is returned as
    // is, not interpolated.
    EXPECT_EQ(shape.ClosestBoundaryPoint({-300, -400}, {1, 1}), Vector2(0, 0));
    // In float, 1e9 - 10 rounds back to 1e9, so the top and bottom edges measure equally far. A
    // scan replaces its edge only for a strictly smaller distance, so the first one met decides.
    EXPECT_EQ(shape.ClosestBoundaryPoint({5, 1e9f}, {1, 1}), Vector2(5, 10));
}

TEST(PolygonShapeTest, ShortPathsKeepTheirPlaceButAddNoArea) {
    PolygonShape shape;
    const test::Paths paths = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{2, 2}, {8, 8}}, {{20, 20}}};
    shape.SetPaths(paths);
    ASSERT_EQ(shape.pathCount(), 3);
    EXPECT_EQ(shape.GetPath(1).size(), 2u);
    EXPECT_EQ(shape.GetPath(2)[0], Vector2(20, 20));
    EXPECT_EQ(shape.edgeCount(), 4);
    EXPECT_TRUE(shape.Contains({5, 5}, {1, 1}));
    // The lone point (20, 20) doesn't stretch the box, since short paths give the hull no
    // vertices.
    EXPECT_EQ(shape.RotatedBounds(1, 0, {1, 1}), (Bounds2D{{0, 0}, {10, 10}}));
}

TEST(PolygonShapeTest, PathEditsAndOffsetRebuildTheGeometry) {
    PolygonShape shape;
    // The count comes first because SetPath accepts only an index below it.
    shape.SetPathCount(2);
    EXPECT_TRUE(shape.empty());
    const std::vector<Vector2> outline = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<Vector2> hole = {{4, 4}, {6, 4}, {6, 6}, {4, 6}};
    shape.SetPath(0, outline);
    shape.SetPath(1, hole);
    EXPECT_TRUE(shape.Contains({2, 2}, {1, 1}));
    // A ray to the right crosses the hole at x = 6 and the outline at x = 10; two crossings mean
    // outside.
    EXPECT_FALSE(shape.Contains({5, 5}, {1, 1}));
    shape.SetOffset({100, 0});
    EXPECT_FALSE(shape.Contains({2, 2}, {1, 1}));
    EXPECT_TRUE(shape.Contains({102, 2}, {1, 1}));
    EXPECT_EQ(shape.GetPath(0)[1], Vector2(10, 0));  // paths stay as authored
    shape.SetPathCount(1);
    // This point lies in the shifted hole, x 104 to 106, and turns solid once that path is
    // dropped.
    EXPECT_TRUE(shape.Contains({105, 5}, {1, 1}));
}

TEST(PolygonShapeTest, FlatScaleHasNoAreaButStillHasANearestPoint) {
    PolygonShape shape;
    const test::Paths square = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
    shape.SetPaths(square);
    // The square collapses to the segment from (0, 0) to (20, 0), so the disc tests below compare
    // heights 1 and 3 with radius 1.5.
    const Vector2 flat{2.0f, 0.0f};
    EXPECT_FALSE(shape.Contains({5, 0}, flat));
    EXPECT_TRUE(shape.OverlapsDisc({5, 1}, 1.5f, flat));
    EXPECT_FALSE(shape.OverlapsDisc({5, 3}, 1.5f, flat));
    EXPECT_EQ(shape.ClosestBoundaryPoint({30, 4}, flat), Vector2(20, 0));
}

TEST(PolygonShapeTest, RotatedBoundsHoldEveryVertexTightly) {
    std::mt19937 rng(5);
    PolygonShape shape;
    const test::Paths paths = test::RandomPolygonWithHoles(rng, 5, 20);
    shape.SetPaths(paths);
    const float angle = 0.7f;
    // Uneven and mirrored, to show that a hull built before scaling still yields the extreme
    // vertices afterwards.
    const Vector2 scale{1.5f, -0.5f};
    const Bounds2D box = shape.RotatedBounds(std::cos(angle), std::sin(angle), scale);
    Bounds2D expected{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (const auto& path : paths) {
        for (const Vector2 p : path) {
            const Vector2 s = p * scale;
            expected.Encapsulate({std::cos(angle) * s.x - std::sin(angle) * s.y,
                                  std::sin(angle) * s.x + std::cos(angle) * s.y});
        }
    }
    EXPECT_NEAR(box.min.x, expected.min.x, 1e-4);
    EXPECT_NEAR(box.min.y, expected.min.y, 1e-4);
    EXPECT_NEAR(box.max.x, expected.max.x, 1e-4);
    EXPECT_NEAR(box.max.y, expected.max.y, 1e-4);
}

}  // namespace
}  // namespace fm

#include "engine/physics2d/nearest_edge_grid.h"

#include "engine/physics2d/test_polygons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace fm {
namespace {

double DistanceToEdge(const Segment2D& e, Vector2 p) {
    return test::ReferenceBoundaryDistance({{e.a, e.b, e.a}}, p);  // a folded path is the edge itself
}

// Every promise of a cell, against brute force on random polygons with holes: the clearance
// never exceeds the distance to the boundary, a clear cell's status is every point's, and a
// listed cell's candidates hold the nearest edge of every point. Points right on cell borders
// and vertices are where rounding would bite.
TEST(NearestEdgeGridTest, CellsKeepTheirPromisesOnRandomPolygonsWithHoles) {
    std::mt19937 rng(17);
    int clear = 0;
    int listed = 0;
    int asked = 0;
    for (int round = 0; round < 8; ++round) {
        const test::Paths paths = test::RandomPolygonWithHoles(rng, 3 + round, 16 + round * 6);
        const std::vector<Segment2D> edges = test::EdgesOf(paths);
        EdgeGrid grid;
        grid.Build(edges);
        NearestEdgeGrid near;
        near.Build(grid);
        const float fine = grid.cellSize() / NearestEdgeGrid::kSubdivision;
        std::vector<Vector2> points;
        for (int i = 0; i < 3000; ++i) points.push_back(test::RandomPointIn(rng, grid.bounds()));
        for (int i = 0; i < 300; ++i) {  // on cell borders
            Vector2 p = test::RandomPointIn(rng, grid.bounds());
            p.x = grid.origin().x + std::round((p.x - grid.origin().x) / fine) * fine;
            points.push_back(p);
        }
        for (const Segment2D& e : edges) points.push_back(e.a);
        for (const Vector2 p : points) {
            const NearestEdgeGrid::Cell* cell = near.CellAt(p);
            if (cell == nullptr) continue;
            ++asked;
            const double distance = test::ReferenceBoundaryDistance(paths, p);
            ASSERT_LE(cell->clearance, distance) << p.x << ", " << p.y;
            if (cell->clearance > 0.0f) {
                ++clear;
                ASSERT_EQ(cell->inside, grid.Contains(p)) << p.x << ", " << p.y;
            }
            if (!cell->listed) continue;
            ++listed;
            double best = std::numeric_limits<double>::infinity();
            for (const auto& candidate : near.Candidates(*cell)) {
                best = std::min(best, DistanceToEdge(edges[candidate.edge], p));
            }
            ASSERT_NEAR(best, distance, 1e-9 * (1.0 + distance)) << p.x << ", " << p.y;
        }
    }
    // The sample exercised both kinds of cell.
    EXPECT_GT(clear, asked / 4);
    EXPECT_GT(listed, asked / 4);
}

TEST(NearestEdgeGridTest, EmptyOrNotFiniteGeometryHasNoCells) {
    EdgeGrid grid;
    NearestEdgeGrid near;
    grid.Build({});
    near.Build(grid);
    EXPECT_EQ(near.CellAt({0.0f, 0.0f}), nullptr);
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Segment2D> far = {{{0, 0}, {inf, 0}}, {{inf, 0}, {0, 1}}, {{0, 1}, {0, 0}}};
    grid.Build(far);
    near.Build(grid);
    EXPECT_EQ(near.CellAt({0.0f, 0.5f}), nullptr);
    const std::vector<Segment2D> square = {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{1, 1}, {0, 1}}, {{0, 1}, {0, 0}}};
    grid.Build(square);
    near.Build(grid);
    EXPECT_NE(near.CellAt({0.5f, 0.5f}), nullptr);
    EXPECT_EQ(near.CellAt({std::numeric_limits<float>::quiet_NaN(), 0.5f}), nullptr);
    EXPECT_EQ(near.CellAt({2.0f, 0.5f}), nullptr);
}

}  // namespace
}  // namespace fm

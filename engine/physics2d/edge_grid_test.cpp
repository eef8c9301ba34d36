#include "engine/physics2d/edge_grid.h"

#include "engine/physics2d/test_polygons.h"

#include <gtest/gtest.h>

#include <limits>

namespace fm {
namespace {

using test::EdgesOf;

// The grid's cell-local walk must give exactly the answer of a ray over every edge.
bool RayOverAllEdges(std::span<const Segment2D> edges, Vector2 p) {
    bool inside = false;
    for (const Segment2D& e : edges) inside ^= RayRightCrosses(e.a, e.b, p);
    return inside;
}

TEST(EdgeGridTest, ContainmentMatchesRayOverAllEdgesOnRandomPolygonsWithHoles) {
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        const test::Paths paths = test::RandomPolygonWithHoles(rng, 1 + round % 8, 6 + round * 3);
        const std::vector<Segment2D> edges = EdgesOf(paths);
        EdgeGrid grid;
        grid.Build(edges);
        Bounds2D probe = grid.bounds();
        probe.min -= Vector2{5.0f, 5.0f};
        probe.max += Vector2{5.0f, 5.0f};
        for (int i = 0; i < 4000; ++i) {
            const Vector2 p = test::RandomPointIn(rng, probe);
            ASSERT_EQ(grid.Contains(p), RayOverAllEdges(edges, p)) << "round " << round << " at " << p.x << ", " << p.y;
        }
        // Vertices and points on edges are where rounding and ties bite.
        for (const Segment2D& e : edges) {
            for (const Vector2 p : {e.a, (e.a + e.b) * 0.5f, glm::mix(e.a, e.b, 0.3f)}) {
                ASSERT_EQ(grid.Contains(p), RayOverAllEdges(edges, p)) << "round " << round;
            }
        }
    }
}

TEST(EdgeGridTest, ContainmentMatchesTextbookCrossingAwayFromTheBoundary) {
    std::mt19937 rng(11);
    const test::Paths paths = test::RandomPolygonWithHoles(rng, 12, 40);
    EdgeGrid grid;
    grid.Build(EdgesOf(paths));
    int inside = 0;
    for (int i = 0; i < 20000; ++i) {
        const Vector2 p = test::RandomPointIn(rng, grid.bounds());
        if (test::ReferenceBoundaryDistance(paths, p) < 1e-3) continue;
        const bool expected = test::ReferenceContains(paths, p);
        ASSERT_EQ(grid.Contains(p), expected) << p.x << ", " << p.y;
        inside += expected ? 1 : 0;
    }
    EXPECT_GT(inside, 1000);  // the sample really exercised both answers
    EXPECT_LT(inside, 19000);
}

// Axis-aligned walls on whole coordinates put edges, vertices and query points exactly on the
// grid's reference lines and cell borders.
TEST(EdgeGridTest, ContainmentIsConsistentOnAxisAlignedMazeLattice) {
    const test::Paths paths = {
        {{0, 0}, {40, 0}, {40, 30}, {0, 30}},
        {{5, 5}, {35, 5}, {35, 10}, {5, 10}},
        {{5, 15}, {20, 15}, {20, 25}, {5, 25}},
        {{10, 18}, {15, 18}, {15, 22}, {10, 22}},  // island inside the hole above
        {{25, 15}, {35, 15}, {35, 25}, {25, 25}},
    };
    const std::vector<Segment2D> edges = EdgesOf(paths);
    EdgeGrid grid;
    grid.Build(edges);
    for (float x = -1.0f; x <= 41.0f; x += 0.25f) {
        for (float y = -1.0f; y <= 31.0f; y += 0.25f) {
            ASSERT_EQ(grid.Contains({x, y}), RayOverAllEdges(edges, {x, y})) << x << ", " << y;
        }
    }
    EXPECT_TRUE(grid.Contains({2, 2}));     // solid
    EXPECT_FALSE(grid.Contains({20, 7}));   // channel
    EXPECT_TRUE(grid.Contains({12, 20}));   // island
    EXPECT_FALSE(grid.Contains({50, 20}));  // outside
}

// Whether segment ab meets the closed box: an end inside it, or a crossing of one of its sides
// (orientation signs in double).
bool SegmentMeetsBox(Vector2 a, Vector2 b, const Bounds2D& box) {
    if (box.Contains(a) || box.Contains(b)) return true;
    const auto side = [](Vector2 p, Vector2 q, Vector2 r) {
        const double o = (double{q.x} - p.x) * (double{r.y} - p.y) - (double{q.y} - p.y) * (double{r.x} - p.x);
        return (o > 0.0) - (o < 0.0);
    };
    const Vector2 corners[4] = {box.min, {box.max.x, box.min.y}, box.max, {box.min.x, box.max.y}};
    for (int i = 0; i < 4; ++i) {
        const Vector2 c = corners[i];
        const Vector2 d = corners[(i + 1) % 4];
        if (side(a, b, c) * side(a, b, d) <= 0 && side(c, d, a) * side(c, d, b) <= 0) return true;
    }
    return false;
}

// A box reported open meets no edge, and all of it shares its centre's status; the shortcut
// must also be taken often enough to matter.
TEST(EdgeGridTest, OpenBoxesMeetNoEdgeAndShareOneStatus) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> reach(0.0f, 6.0f);
    int open = 0;
    int asked = 0;
    for (int round = 0; round < 10; ++round) {
        const test::Paths paths = test::RandomPolygonWithHoles(rng, 2 + round, 20 + round * 4);
        const std::vector<Segment2D> edges = EdgesOf(paths);
        EdgeGrid grid;
        grid.Build(edges);
        for (int i = 0; i < 3000; ++i) {
            const Vector2 p = test::RandomPointIn(rng, grid.bounds());
            const Vector2 half{reach(rng), reach(rng)};
            const EdgeGrid::OpenBox status = grid.StatusOfOpenBox(p, half);
            ++asked;
            if (status == EdgeGrid::OpenBox::NearEdges) continue;
            ++open;
            const Bounds2D box = Bounds2D::FromCenterExtents(p, half);
            for (const Segment2D& e : edges) ASSERT_FALSE(SegmentMeetsBox(e.a, e.b, box)) << p.x << ", " << p.y;
            const bool inside = status == EdgeGrid::OpenBox::Inside;
            ASSERT_EQ(grid.Contains(p), inside);
            for (int k = 0; k < 4; ++k) ASSERT_EQ(grid.Contains(test::RandomPointIn(rng, box)), inside);
        }
    }
    EXPECT_GT(open, asked / 5);
}

TEST(EdgeGridTest, EmptyAndDegenerateInputHoldNothing) {
    EdgeGrid grid;
    grid.Build({});
    EXPECT_TRUE(grid.empty());
    EXPECT_FALSE(grid.Contains({0, 0}));
    // Zero-length edges are dropped; a path folded onto a line has no area.
    const std::vector<Segment2D> folded = {{{0, 0}, {0, 0}}, {{0, 0}, {10, 0}}, {{10, 0}, {0, 0}}};
    grid.Build(folded);
    EXPECT_EQ(grid.edges().size(), 2u);
    EXPECT_FALSE(grid.Contains({5, 0}));
    EXPECT_FALSE(grid.Contains({5, 1}));
    EXPECT_EQ(grid.StatusOfOpenBox({5, 1}, {0, 0}), EdgeGrid::OpenBox::NearEdges);
    const Vector2 nan{std::numeric_limits<float>::quiet_NaN(), 0.0f};
    EXPECT_EQ(grid.StatusOfOpenBox(nan, {1, 1}), EdgeGrid::OpenBox::NearEdges);
}

}  // namespace
}  // namespace fm

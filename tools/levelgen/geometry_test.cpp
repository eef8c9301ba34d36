// Outline tracing, simplification and the polygon checks the generator relies on.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tools/levelgen/contour.h"
#include "tools/levelgen/polygon.h"
#include "tools/levelgen/raster.h"

namespace levelgen {
namespace {

RasterFrame Frame() { return RasterFrame::Covering({-50, -50}, {50, 50}, 0.5, 2); }

// The traced field is positive in the solid and lines keep the solid on their left, so the ring's
// outer edge comes out with negative area and the inner disc with positive area.
TEST(TraceContours, HoleIsClockwiseAndIslandCounterClockwise) {
  // Solid everywhere except a ring channel between radius 20 and 35: two outlines.
  const RasterFrame f = Frame();
  Mask channel(f.Size(), 0);
  PaintDisc(f, channel, {0, 0}, 35, 1);
  // Clears the middle of the larger disc, so it must be painted second; in the other order the
  // larger disc would cover the island and leave a single loop.
  PaintDisc(f, channel, {0, 0}, 20, 0);
  const std::vector<Path> loops = TraceContours(f, SignedDistance(f, channel));
  ASSERT_EQ(loops.size(), 2u);
  int holes = 0, islands = 0;
  for (const Path& loop : loops) {
    const double area = TwiceSignedArea(loop) / 2;
    if (area < 0) {
      ++holes;  // channel outline: solid on the left means clockwise
      // An area error of 60 is about 0.27 units of radius here and about 0.48 on the island, so
      // both outlines must match their circles to within one 0.5 cell.
      EXPECT_NEAR(-area, std::numbers::pi * 35 * 35, 60);
    } else {
      ++islands;
      EXPECT_NEAR(area, std::numbers::pi * 20 * 20, 60);
    }
  }
  EXPECT_EQ(holes, 1);
  EXPECT_EQ(islands, 1);
}

TEST(SimplifyClosed, KeepsShapeWithinToleranceAndDropsCollinearPoints) {
  // Each side adds its first corner and 39 inner points; its end corner comes from the next side,
  // so the 160 points hold no duplicate.
  Path square;
  for (int k = 0; k < 40; ++k) square.push_back({k * 1.0, 0});
  for (int k = 0; k < 40; ++k) square.push_back({40, k * 1.0});
  for (int k = 0; k < 40; ++k) square.push_back({40 - k * 1.0, 40});
  for (int k = 0; k < 40; ++k) square.push_back({0, 40 - k * 1.0});
  const Path simple = SimplifyClosed(square, 0.3);
  EXPECT_EQ(simple.size(), 4u);
  // The limit is far below the 0.3 tolerance, so the four corners must survive exactly in place to
  // give 40 × 40.
  EXPECT_NEAR(std::fabs(TwiceSignedArea(simple)) / 2, 1600, 1e-9);
}

TEST(FindCrossing, ReportsEveryKindOfFault) {
  const Path square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  struct Case {
    const char* name;
    std::vector<Path> paths;
    bool crossing;
  };
  // Contact counts as a fault even without shared area: the touching squares meet along x = 10
  // from y = 2 to 8. The repeated point makes an edge of zero length, and the spike's second edge
  // runs back over its first.
  const Case cases[] = {
      {"simple square", {square}, false},
      {"square with a hole", {square, {{2, 2}, {2, 8}, {8, 8}, {8, 2}}}, false},
      {"bow tie", {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}, true},
      {"overlapping squares", {square, {{5, 5}, {15, 5}, {15, 15}, {5, 15}}}, true},
      {"touching squares", {square, {{10, 2}, {20, 2}, {20, 8}, {10, 8}}}, true},
      {"repeated point", {{{0, 0}, {10, 0}, {10, 0}, {0, 10}}}, true},
      {"spike folding back", {{{0, 0}, {10, 0}, {5, 0}, {5, 5}}}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(FindCrossing(c.paths).has_value(), c.crossing) << c.name;
}

TEST(FillEvenOdd, IslandInsideHoleIsSolidAgain) {
  const RasterFrame f = Frame();
  const Path outer{{-40, -40}, {40, -40}, {40, 40}, {-40, 40}};
  // Runs clockwise while the other two run counter-clockwise, which even-odd ignores. It counts
  // enclosing outlines: 1 at (-35, 0), 2 at (-20, 0), 3 on the island and 0 at (45, 0).
  const Path hole{{-30, -30}, {-30, 30}, {30, 30}, {30, -30}};
  const Path island{{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
  const Mask solid = FillEvenOdd(f, {outer, hole, island});
  auto at = [&](Vec2 p) {
    int i = 0, j = 0;
    f.CellOf(p, &i, &j);
    return solid[f.Index(i, j)] != 0;
  };
  EXPECT_TRUE(at({-35, 0}));
  EXPECT_FALSE(at({-20, 0}));
  EXPECT_TRUE(at({0.25, 0.25}));
  EXPECT_FALSE(at({45, 0}));
  EXPECT_EQ(ContainsEvenOdd({outer, hole, island}, {0, 0}), true);
  EXPECT_EQ(ContainsEvenOdd({outer, hole, island}, {20, 0}), false);
}

TEST(Morphology, OpeningDropsChannelsNarrowerThanItsDiameter) {
  const RasterFrame f = Frame();
  Mask channel(f.Size(), 0);
  PaintStroke(f, channel, {{-40, 20}, {40, 20}}, 16, 1);   // 32 wide: stays
  PaintStroke(f, channel, {{-40, -20}, {40, -20}}, 13, 1); // 26 wide: goes
  // The disc is 30.5 across, so it fits into 32 but not into 26. The strokes span y = 4 to 36 and
  // y = -33 to -7, so they cannot merge into one wider channel.
  const Mask opened = Opened(f, channel, 15.25);
  auto at = [&](Vec2 p) {
    int i = 0, j = 0;
    f.CellOf(p, &i, &j);
    return opened[f.Index(i, j)] != 0;
  };
  EXPECT_TRUE(at({0, 20}));
  EXPECT_FALSE(at({0, -20}));
}

TEST(Clearance, MeasuresDistanceToTheNearestWall) {
  const RasterFrame f = Frame();
  Mask channel(f.Size(), 0);
  PaintDisc(f, channel, {0, 0}, 20, 1);
  const Field c = Clearance(f, channel);
  int i = 0, j = 0;
  f.CellOf({0.1, 0.1}, &i, &j);
  EXPECT_NEAR(c[f.Index(i, j)], 20, 0.8);
  // The last argument, 30, exceeds the expected distance of 20, so it does not cut the result
  // short. The value is negative because the centre lies in the channel.
  EXPECT_NEAR(Sample(f, SignedDistanceToPaths(f, {{{-20, -20}, {20, -20}, {20, 20}, {-20, 20}}}, channel, 30),
                     {0, 0}),
              -20, 0.3);
}

}  // namespace
}  // namespace levelgen

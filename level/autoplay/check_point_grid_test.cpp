#include "level/autoplay/check_point_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace fm::autoplay {
namespace {

using Paths = std::vector<std::vector<Vector2>>;

// A slab that no checkpoint is made from, then the given channel outlines.
Paths WithSlab(std::vector<std::vector<Vector2>> channels) {
  Paths paths{{{-500, -500}, {500, -500}, {500, 500}, {-500, 500}}};
  for (auto& channel : channels) paths.push_back(std::move(channel));
  return paths;
}

TEST(CheckPointGrid, OnlyChannelOutlinesOfFourPointsOrMoreHoldCheckpoints) {
  const CheckPointGrid slabOnly(WithSlab({}), 1.0f);
  EXPECT_EQ(slabOnly.CheckPointsCount(), 0);
  EXPECT_EQ(slabOnly.ProgressInPercents(), 100);
  const CheckPointGrid triangle(WithSlab({{{0, 0}, {3, 0}, {0, 3}}}), 1.0f);
  EXPECT_EQ(triangle.CheckPointsCount(), 0);
}

TEST(CheckPointGrid, EdgesAreDividedEvenlyWithRoundedCounts) {
  // A 12 x 5 rectangle: the 12-long edges get RoundToInt(2.4) = 2 extra points (at 4 and 8), the
  // 5-long ones none.
  const CheckPointGrid grid(WithSlab({{{0, 0}, {12, 0}, {12, 5}, {0, 5}}}), 1.0f);
  EXPECT_EQ(grid.CheckPointsCount(), 4 + 2 + 2);
  std::vector<Vector2> all;
  for (const auto& [key, points] : grid.UndoneCells()) all.insert(all.end(), points.begin(), points.end());
  EXPECT_NE(std::find(all.begin(), all.end(), Vector2(4, 0)), all.end());
  EXPECT_NE(std::find(all.begin(), all.end(), Vector2(8, 0)), all.end());
  EXPECT_NE(std::find(all.begin(), all.end(), Vector2(8, 5)), all.end());
}

TEST(CheckPointGrid, EdgeOfTwelveAndAHalfRoundsItsCountToEven) {
  // 12.5 / 5 = 2.5 rounds to 2: the edge is divided in three.
  const CheckPointGrid grid(WithSlab({{{0, 0}, {12.5f, 0}, {12.5f, 1}, {0, 1}}}), 1.0f);
  EXPECT_EQ(grid.CheckPointsCount(), 4 + 2 + 2);
}

struct CellCase {
  float scale;
  Vector2 point;
  int size, x, y;
};

class CheckPointGridCells : public ::testing::TestWithParam<CellCase> {};

TEST_P(CheckPointGridCells, CellsRoundThePointAndTruncateTowardZero) {
  const CellCase c = GetParam();
  const CheckPointGrid grid(WithSlab({}), c.scale);
  EXPECT_EQ(grid.cellSize(), c.size);
  const CheckPointGrid::CellPos cell = grid.CellOf(c.point);
  EXPECT_EQ(cell.x, c.x);
  EXPECT_EQ(cell.y, c.y);
}

INSTANTIATE_TEST_SUITE_P(Table, CheckPointGridCells,
                         ::testing::Values(CellCase{1.0f, {9.4f, -9.4f}, 10, 0, 0},     // row and column 0 are doubled
                                           CellCase{1.0f, {9.6f, -9.6f}, 10, 1, -1},
                                           CellCase{1.0f, {14.5f, 25.5f}, 10, 1, 2},    // halves to even: 14, 26
                                           CellCase{1.5f, {13.9f, -14.0f}, 7, 2, -2},   // 10 / 1.5 rounds to 7
                                           CellCase{2.0f, {-4.6f, 5.0f}, 5, -1, 1}));

TEST(CheckPointGrid, CellKeysFollowTheGamesFormula) {
  EXPECT_EQ(CheckPointGrid::CellKey({1, 2}), 10000000 + 2 + 1000);
  EXPECT_EQ(CheckPointGrid::CellKey({-1, -1}), -10000000 - 1 + 1000);
  EXPECT_EQ(CheckPointGrid::CellKey({0, -1000}), 0);
}

TEST(CheckPointGrid, AParticleStrikesOutItsCellAndTheEightAroundForGood) {
  // A long thin box: 21 checkpoints along each long edge (about 4.76 apart), one on each short.
  CheckPointGrid grid(WithSlab({{{0, 0}, {100, 0}, {100, 1}, {0, 1}}}), 1.0f);
  ASSERT_EQ(grid.CheckPointsCount(), 44);
  // A particle at x = 35 (cell 3) strikes cells 2, 3 and 4: the points from x = 20 to 49.
  EXPECT_EQ(grid.StrikeOut({35.0f, 0.5f}), 12);
  EXPECT_EQ(grid.UndoneCheckpointsCount(), 32);
  EXPECT_EQ(grid.StrikeOut({35.0f, 0.5f}), 0) << "cells stay struck out";
  EXPECT_EQ(grid.ProgressInPercents(), 27);  // 12 of 44
}

struct RoundingCase {
  std::vector<Vector2> leftOver;  // a small outline in one cell, never reached
  int total;
  int percent;
};

class CheckPointGridRounding : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(CheckPointGridRounding, ProgressCanRoundToAHundredWithCheckpointsLeft) {
  const RoundingCase c = GetParam();
  // A square of side 1240 with 996 checkpoints on its edges, struck out all along them.
  CheckPointGrid grid(WithSlab({{{0, 0}, {1240, 0}, {1240, 1240}, {0, 1240}}, c.leftOver}), 1.0f);
  ASSERT_EQ(grid.CheckPointsCount(), c.total);
  for (int i = 0; i <= 1240; i += 10) {
    const float x = static_cast<float>(i);
    for (const Vector2 p : {Vector2(x, 0), Vector2(x, 1240), Vector2(0, x), Vector2(1240, x)}) grid.StrikeOut(p);
  }
  EXPECT_EQ(grid.UndoneCheckpointsCount(), static_cast<int>(c.leftOver.size()));
  EXPECT_EQ(grid.ProgressInPercents(), c.percent);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CheckPointGridRounding,
    ::testing::Values(RoundingCase{{{620, 620}, {621, 620}, {621, 621}, {620, 621}}, 1000, 100},  // 99.6
                      RoundingCase{{{620, 620}, {621, 620}, {622, 621}, {621, 622}, {620, 622}, {619, 621}}, 1002,
                                   99}));  // 99.4

}  // namespace
}  // namespace fm::autoplay

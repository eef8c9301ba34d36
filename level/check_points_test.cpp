// The checkpoint grid: cell arithmetic, checkpoints along the channel outlines, the 3 x 3
// strike-out around each particle in level space, and the rounding of the progress.
#include "level/check_points.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "level/level_object_test_support.h"

namespace fm {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;
using CellPos = CheckPoints::CellPos;
using testing::RectPath;

MATCHER_P2(PointIs, x, y, "") { return ::testing::Value(arg.x, FloatEq(x)) && ::testing::Value(arg.y, FloatEq(y)); }

struct CellCase {
  Vector2 point;
  std::int32_t cellSize;
  CellPos cell;
};

TEST(CheckPointsCells, RoundHalvesToEvenAndTruncateTowardZero) {
  const CellCase cases[] = {
      {{4.4f, -4.4f}, 10, {0, 0}},   {{9.4f, -9.4f}, 10, {0, 0}},    // row and column 0 are twice as wide
      {{9.5f, -9.5f}, 10, {1, -1}},  // 9.5 rounds to 10
      {{10.5f, 8.5f}, 10, {1, 0}},   // 10.5 rounds to 10, 8.5 to 8
      {{-10.0f, 25.0f}, 10, {-1, 2}}, {{34.0f, -34.0f}, 7, {4, -4}},
  };
  for (const CellCase& c : cases) {
    EXPECT_EQ(CheckPoints::CellOf(c.point, c.cellSize), c.cell) << c.point.x << ", " << c.point.y;
  }
}

TEST(CheckPointsCells, CellSizeFollowsTheLevelScale) {
  EXPECT_EQ(CheckPoints::CellSize(1.0f), 10);
  EXPECT_EQ(CheckPoints::CellSize(1.5f), 7);   // 6.67
  EXPECT_EQ(CheckPoints::CellSize(2.0f), 5);
  EXPECT_EQ(CheckPoints::CellSize(4.0f), 2);   // 2.5 rounds to 2
  EXPECT_EQ(CheckPoints::CellSize(25.0f), 1);  // would round to 0
  EXPECT_EQ(CheckPoints::CellSize(0.0f), 1);
}

TEST(CheckPointsCells, KeysPackBothCoordinates) {
  EXPECT_EQ(CheckPoints::CellKey({0, 0}), 1000);
  EXPECT_EQ(CheckPoints::CellKey({1, -2}), 10000998);
  EXPECT_EQ(CheckPoints::CellKey({-1, 0}), -9999000);
  EXPECT_NE(CheckPoints::CellKey({0, 1}), CheckPoints::CellKey({1, 0}));
}

struct ProgressCase {
  std::int32_t count;
  std::int32_t undone;
  std::int32_t percent;
  float progress;
};

TEST(CheckPointsProgress, RoundsToTheNearestPercentWithHalvesToEven) {
  const ProgressCase cases[] = {
      {1000, 4, 100, 0.996f},  // completes with 4 of 1000 unreached
      {1000, 6, 99, 0.994f},
      {8, 3, 62, 0.625f},      // 62.5 rounds to 62
      {8, 8, 0, 0.0f},
      {10, 0, 100, 1.0f},
      {0, 0, 100, 1.0f},       // no checkpoints at all
  };
  for (const ProgressCase& c : cases) {
    CheckPoints points;
    points.CheckPointsCount = c.count;
    points.UndoneCheckpointsCount = c.undone;
    EXPECT_EQ(points.ProgressInPercents(), c.percent) << c.count << " / " << c.undone;
    EXPECT_FLOAT_EQ(points.Progress(), c.progress) << c.count << " / " << c.undone;
  }
}

class CheckPointsTest : public testing::LevelPiecesTest {
 protected:
  CheckPoints& Build(const PolygonCollider2D::PathList& paths, float scale = 1.0f) {
    GameObject& object = GameObject::Create("grid");
    auto& collider = object.AddComponent<PolygonCollider2D>();
    collider.SetPaths(paths);
    CheckPoints& grid = object.AddComponent<CheckPoints>();
    grid.BuildGrid(collider, scale);
    return grid;
  }

  static FluidParticle Particle(Vector2 pos) {
    FluidParticle particle{};
    particle.pos = {pos.x, pos.y};
    return particle;
  }

  static constexpr float kOuter = 150.0f;
  const std::vector<Vector2> outline = RectPath({-kOuter, -kOuter}, {kOuter, kOuter});
};

TEST_F(CheckPointsTest, TheOuterOutlineAndShortPathsMakeNoCheckpoints) {
  CheckPoints& onlyOutline = Build({outline});
  EXPECT_EQ(onlyOutline.CheckPointsCount, 0);
  EXPECT_EQ(onlyOutline.ProgressInPercents(), 100);
  CheckPoints& triangle = Build({outline, {{0, 0}, {50, 0}, {0, 50}}});
  EXPECT_EQ(triangle.CheckPointsCount, 0);
}

TEST_F(CheckPointsTest, EdgesAreDividedIntoEqualPartsNoLongerThanAboutTheSpacing) {
  // Edges of 12, 5, 12 and 5: 12 gets RoundToInt(2.4) = 2 extra points, at 4 and 8; 5 (exactly
  // the spacing) gets none.
  CheckPoints& grid = Build({outline, RectPath({0, 0}, {12, 5})});
  EXPECT_EQ(grid.CheckPointsCount, 8);
  EXPECT_EQ(grid.UndoneCheckpointsCount, 8);
  EXPECT_THAT(grid.CellPoints({0, 0}), ElementsAre(PointIs(0, 0), PointIs(4, 0), PointIs(8, 0), PointIs(8, 5),
                                                   PointIs(4, 5), PointIs(0, 5)));
  EXPECT_THAT(grid.CellPoints({1, 0}), ElementsAre(PointIs(12, 0), PointIs(12, 5)));
}

TEST_F(CheckPointsTest, AParticleStrikesOutItsCellAndTheEightAround) {
  // Checkpoints every 5 units along a 100 x 100 square: cells from -5 to 5 on both axes, edges only.
  CheckPoints& grid = Build({outline, RectPath({-50, -50}, {50, 50})});
  const int total = grid.CheckPointsCount;
  ASSERT_EQ(total, 84);  // 4 corners and 20 points inside each edge
  ASSERT_TRUE(grid.HasCell({-5, 0}));
  const int before = grid.cellCount();

  // At x = -45.4 the particle's cell is -4 (row/column rounding), so -5, -4 and -3 go.
  const FluidParticle particle = Particle({-45.4f, 0.0f});
  grid.StrikeOut({&particle, 1}, Vector2(0.0f), 0.0f, 1.0f);
  for (int x = -5; x <= -3; ++x) {
    for (int y = -1; y <= 1; ++y) EXPECT_FALSE(grid.HasCell({x, y})) << x << ", " << y;
  }
  EXPECT_TRUE(grid.HasCell({-5, 2}));
  EXPECT_TRUE(grid.HasCell({-5, -2}));
  EXPECT_EQ(before - grid.cellCount(), 3);  // only the left edge's cells hold points
  EXPECT_LT(grid.UndoneCheckpointsCount, total);

  // A cell once struck out stays out: the same particle again changes nothing.
  const int undone = grid.UndoneCheckpointsCount;
  grid.StrikeOut({&particle, 1}, Vector2(0.0f), 0.0f, 1.0f);
  EXPECT_EQ(grid.UndoneCheckpointsCount, undone);
}

TEST_F(CheckPointsTest, ExactlyTheNineCellsAroundTheParticlesCellGo) {
  // One small square (4 checkpoints) in each cell from (1, 1) to (5, 5); a particle in cell (3, 3).
  PolygonCollider2D::PathList paths{outline};
  for (int x = 1; x <= 5; ++x) {
    for (int y = 1; y <= 5; ++y) {
      paths.push_back(RectPath({10.0f * x + 2, 10.0f * y + 2}, {10.0f * x + 6, 10.0f * y + 6}));
    }
  }
  CheckPoints& grid = Build(paths);
  ASSERT_EQ(grid.CheckPointsCount, 100);
  const FluidParticle particle = Particle({34.0f, 34.0f});
  grid.StrikeOut({&particle, 1}, Vector2(0.0f), 0.0f, 1.0f);
  for (int x = 1; x <= 5; ++x) {
    for (int y = 1; y <= 5; ++y) {
      const bool near = std::abs(x - 3) <= 1 && std::abs(y - 3) <= 1;
      EXPECT_EQ(grid.HasCell({x, y}), !near) << x << ", " << y;
    }
  }
  EXPECT_EQ(grid.UndoneCheckpointsCount, 64);
  EXPECT_EQ(grid.ProgressInPercents(), 36);
}

TEST_F(CheckPointsTest, ParticlesAreTakenIntoLevelSpaceUnderRotationAndScale) {
  // A level of scale 2 (cells of 5 level units) at (0, 20) turned by 90 degrees. The channel's
  // left edge runs down x = 30 with points in cells (6, -1) to (6, 4); level point (30, 0) lies at
  // world (0, 80).
  CheckPoints& grid = Build({outline, RectPath({30, -20}, {50, 20})}, 2.0f);
  for (int y = -1; y <= 3; ++y) ASSERT_TRUE(grid.HasCell({6, y})) << y;
  const FluidParticle particle = Particle({0.0f, 80.0f});
  grid.StrikeOut({&particle, 1}, Vector2(0.0f, 20.0f), 90.0f, 2.0f);
  EXPECT_FALSE(grid.HasCell({6, -1}));
  EXPECT_FALSE(grid.HasCell({6, 0}));
  EXPECT_FALSE(grid.HasCell({6, 1}));
  EXPECT_TRUE(grid.HasCell({6, 2}));
  EXPECT_TRUE(grid.HasCell({6, 3}));
}

TEST_F(CheckPointsTest, TheRestingLiquidIsMeasuredBeforeTheFirstDrag) {
  // Built before its first frame from the level root's collider, then measured every frame in
  // whatever state the game is.
  LevelObject& level = MakeLevel({outline, RectPath({-100, -10}, {100, 10})});
  CheckPoints& grid = level.gameObject().AddComponent<CheckPoints>();
  ASSERT_EQ(game->CurrentState, Game::GameState::LevelIsLoading);
  AddParticle({-95.0f, 20.0f});
  engine.Step();
  EXPECT_GT(grid.CheckPointsCount, 0);
  EXPECT_LT(grid.UndoneCheckpointsCount, grid.CheckPointsCount);
  EXPECT_GT(grid.ProgressInPercents(), 0);
  EXPECT_LT(grid.ProgressInPercents(), 100);
}

}  // namespace
}  // namespace fm

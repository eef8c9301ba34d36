#include "level/autoplay/autoplay_strategy.h"

#include <gtest/gtest.h>

#include <vector>

namespace fm::autoplay {
namespace {

// A straight corridor 300 long and 30 wide across a slab, with its graph: a start at the left
// end and a dead end at the right.
LevelMap Corridor() {
  LevelMap map;
  map.name = "corridor";
  map.paths = {{{-200, -200}, {200, -200}, {200, 200}, {-200, 200}},
               {{-150, -15}, {150, -15}, {150, 15}, {-150, 15}}};
  map.graph = ChannelGraph({{"start", {-135, 0}, 15}, {"dead_end", {135, 0}, 15}}, {{0, 1, 30, {}}});
  return map;
}

// A blob of liquid resting on the corridor's floor from x to x + 20.
std::vector<Vector2> BlobAt(float x) {
  std::vector<Vector2> particles;
  for (float dx = 0; dx <= 20; dx += 3)
    for (float y = -13; y <= -4; y += 3) particles.emplace_back(x + dx, y);
  return particles;
}

// What the bot sees of the corridor turned to `angle`, with the liquid at level-space positions.
struct Sight {
  Sight(const std::vector<Vector2>& levelParticles, float angle = 0.0f, std::vector<Vector2> levelItems = {},
        bool itemsOnly = false)
      : pose{{0, 0}, angle, 1.0f} {
    for (const Vector2 p : levelParticles) particles.push_back(pose.ToWorld(p));
    for (const Vector2 p : levelItems) items.push_back({pose.ToWorld(p)});
    seen = {pose, particles, items, itemsOnly};
  }
  Sight(const Sight&) = delete;  // the observation's spans point into this sight
  operator const Observation&() const { return seen; }

  LevelPose pose;
  std::vector<Vector2> particles;
  std::vector<WantedItem> items;
  Observation seen;
};

Sight See(const std::vector<Vector2>& particles, float angle = 0.0f, std::vector<Vector2> items = {},
          bool itemsOnly = false) {
  return Sight(particles, angle, std::move(items), itemsOnly);
}

struct DownCase {
  Vector2 direction;
  float angle;
};

class AngleToPointDown : public ::testing::TestWithParam<DownCase> {};

TEST_P(AngleToPointDown, TurnsTheDirectionStraightDown) {
  const DownCase c = GetParam();
  const float angle = AutoplayStrategy::AngleToPointDown(c.direction);
  EXPECT_NEAR(angle, c.angle, 1e-4f);
  // Positive degrees turn the level counter-clockwise: the direction ends pointing down.
  const Vector2 turned = Rotated(glm::normalize(c.direction), angle);
  EXPECT_NEAR(turned.x, 0.0f, 1e-5f);
  EXPECT_NEAR(turned.y, -1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, AngleToPointDown,
                         ::testing::Values(DownCase{{1, 0}, -90},   // the level's right: turn clockwise
                                           DownCase{{-1, 0}, 90},   // its left: counter-clockwise
                                           DownCase{{0, -1}, 0},    // already down
                                           DownCase{{0, 1}, 180},   // up: a half turn
                                           DownCase{{1, 1}, -135},
                                           DownCase{{-2, -2}, 45}));

TEST(AutoplayStrategy, WrapsAnglesIntoAHalfTurnEitherWay) {
  EXPECT_FLOAT_EQ(AutoplayStrategy::WrapDegrees(190), -170);
  EXPECT_FLOAT_EQ(AutoplayStrategy::WrapDegrees(-190), 170);
  EXPECT_FLOAT_EQ(AutoplayStrategy::WrapDegrees(180), 180);
  EXPECT_FLOAT_EQ(AutoplayStrategy::WrapDegrees(-180), 180);
  EXPECT_FLOAT_EQ(AutoplayStrategy::WrapDegrees(725), 5);
}

struct SteerCase {
  const char* what;
  float blobX;
  float angle;     // level angle now
  float expected;  // the angle the bot turns toward
};

class AutoplayStrategySteering : public ::testing::TestWithParam<SteerCase> {};

TEST_P(AutoplayStrategySteering, TurnsSoThatTheWayToTheUnreachedPartPointsDown) {
  const SteerCase c = GetParam();
  const LevelMap map = Corridor();
  StrategySettings settings;
  AutoplayStrategy strategy(map, settings);
  const std::vector<Vector2> blob = BlobAt(c.blobX);
  const Action action = strategy.Decide(See(blob, c.angle));
  // Within 30 degrees: the nearest unreached checkpoints may lie on the ceiling a little ahead.
  EXPECT_NEAR(strategy.targetAngle(), c.expected, 30.0f) << c.what;
  const float error = AutoplayStrategy::WrapDegrees(c.expected - c.angle);
  EXPECT_GT(action.rotation * error, 0.0f) << c.what << ": turns the short way toward it";
  EXPECT_LE(std::abs(action.rotation), settings.maxTurnPerFrame) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, AutoplayStrategySteering,
                         ::testing::Values(SteerCase{"liquid at the left end, the rest lies right", -148, 0, -90},
                                           SteerCase{"liquid at the right end, the rest lies left", 128, 0, 90},
                                           SteerCase{"the level already turned past the goal", -148, -150, -90},
                                           SteerCase{"the short way crosses the half turn", 128, -150, 90}));

TEST(AutoplayStrategy, TurnsFasterTheFartherTheGoalButNeverAboveTheCap) {
  const LevelMap map = Corridor();
  StrategySettings settings;
  settings.turnGain = 0.5f;
  settings.maxTurnPerFrame = 3.0f;
  AutoplayStrategy strategy(map, settings);
  const std::vector<Vector2> blob = BlobAt(-148);
  EXPECT_FLOAT_EQ(strategy.Decide(See(blob, 0.0f)).rotation, -3.0f) << "90 degrees to go";
  const float goal = strategy.targetAngle();
  EXPECT_NEAR(strategy.Decide(See(blob, goal + 2.0f)).rotation, -1.0f, 1e-4f) << "2 degrees to go";
}

TEST(AutoplayStrategy, OnAQuestOnlyTheItemOnShowCounts) {
  const LevelMap map = Corridor();
  // The liquid in the middle, unreached checkpoints on both sides, the crystal to the left.
  const std::vector<Vector2> blob = BlobAt(-10);
  const std::vector<Vector2> crystalLeft{{-120, 0}};
  const std::vector<Vector2> crystalRight{{120, 0}};
  AutoplayStrategy left(map);
  left.Decide(See(blob, 0.0f, crystalLeft, true));
  EXPECT_NEAR(left.targetAngle(), 90.0f, 15.0f);
  AutoplayStrategy right(map);
  right.Decide(See(blob, 0.0f, crystalRight, true));
  EXPECT_NEAR(right.targetAngle(), -90.0f, 15.0f);
}

TEST(AutoplayStrategy, StrikesOutTheCellsAroundTheLiquid) {
  const LevelMap map = Corridor();
  AutoplayStrategy strategy(map);
  const int before = strategy.grid().UndoneCheckpointsCount();
  strategy.Decide(See(BlobAt(-148)));
  EXPECT_LT(strategy.grid().UndoneCheckpointsCount(), before);
  EXPECT_GT(strategy.grid().UndoneCheckpointsCount(), 0);
}

// The game's record: cells on one side of x = 0 reached.
class HalfReached final : public CellRecord {
 public:
  explicit HalfReached(bool leftReached) : leftReached_(leftReached) {}
  bool IsUndone(CheckPointGrid::CellPos cell) const override { return leftReached_ ? cell.x > 0 : cell.x < 0; }

 private:
  bool leftReached_;
};

TEST(AutoplayStrategy, FollowsTheGamesRecordOfTheCellsReached) {
  const LevelMap map = Corridor();
  for (const bool leftReached : {true, false}) {
    // The liquid rests in the reached half, away from the middle; the rest lies the other way.
    const HalfReached record(leftReached);
    Sight sight(BlobAt(leftReached ? -60.0f : 40.0f));
    sight.seen.cells = &record;
    AutoplayStrategy strategy(map);
    strategy.Decide(sight);
    if (leftReached) {
      EXPECT_LT(strategy.targetAngle(), -45.0f) << "the level's right turned down";
    } else {
      EXPECT_GT(strategy.targetAngle(), 45.0f) << "the level's left turned down";
    }
  }
}

TEST(AutoplayStrategy, ALiquidThatGainsNothingMakesItTryAnotherTarget) {
  const LevelMap map = Corridor();
  StrategySettings settings;
  settings.stallFrames = 30;
  AutoplayStrategy strategy(map, settings);
  const std::vector<Vector2> stuck = BlobAt(-10);
  strategy.Decide(See(stuck));
  const Vector2 firstTarget = strategy.targetPoint();
  for (int frame = 0; frame < 40; ++frame) strategy.Decide(See(stuck));
  EXPECT_EQ(strategy.stalls(), 1);
  EXPECT_NE(strategy.targetPoint(), firstTarget);
}

TEST(AutoplayStrategy, TheSameSightsGiveTheSameTurns) {
  const LevelMap map = Corridor();
  AutoplayStrategy a(map);
  AutoplayStrategy b(map);
  float angle = 0.0f;
  for (int frame = 0; frame < 300; ++frame) {
    // A blob sliding right and stopping now and then.
    const std::vector<Vector2> blob = BlobAt(-148.0f + static_cast<float>((frame / 3) % 200));
    const float turnA = a.Decide(See(blob, angle)).rotation;
    const float turnB = b.Decide(See(blob, angle)).rotation;
    ASSERT_EQ(turnA, turnB) << "frame " << frame;
    angle += turnA;
  }
}

TEST(AutoplayStrategy, WithoutLiquidItDoesNotTurn) {
  const LevelMap map = Corridor();
  AutoplayStrategy strategy(map);
  EXPECT_EQ(strategy.Decide(See({})).rotation, 0.0f);
}

}  // namespace
}  // namespace fm::autoplay

// The small motion scripts of level pieces: the waypoint follower, the constant spin and the bob.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/core_test_support.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "level/always_rotate.h"
#include "level/floating.h"
#include "level/move.h"

namespace fm {
namespace {

using MotionScriptsTest = testing::EngineTest;

// Start runs in the first engine step after this call, so the fields set here are in place when it
// picks its first target.
Move& AddMove(GameObject& object, std::vector<Vector3> points, std::vector<Vector3> orients, float accuracy) {
  Move& move = object.AddComponent<Move>();
  move.points = std::move(points);
  move.orients = std::move(orients);
  move.accuracy = accuracy;
  return move;
}

TEST_F(MotionScriptsTest, MoveGlidesToTheSecondPointThenBackToTheFirstAndStaysThere) {
  GameObject& piece = GameObject::Create("piece");
  // The accuracy is compared with a squared distance, so 0.25 means within 0.5 units of a
  // waypoint.
  Move& move = AddMove(piece, {{0, 0, 0}, {100, 0, 0}}, {{0, 0, 0}, {0, 0, 90}}, 0.25f);

  // Each frame covers 1% of the remaining way: about 530 frames from 100 units to within 0.5.
  engine.Step();
  // The piece already stands on the target Start chose, so the Update of this same step advances
  // indexp from 0 to 1 and glides the first unit.
  EXPECT_EQ(move.indexp, 1) << "at the first point at once, so the second is the target";
  int frames = 0;
  while (piece.transform().position().x < 99.4f && frames < 2000) {
    engine.Step();
    ++frames;
  }
  // After n frames 100 * 0.99^n units remain; that falls below 0.6 once n is about 509.
  EXPECT_NEAR(frames, 510, 20);
  EXPECT_NEAR(piece.transform().eulerAngles().z, 90.0f, 1.0f) << "turned toward the second orientation";
  engine.RunFrames(2000);
  EXPECT_NEAR(piece.transform().position().x, 0.0f, 0.5f) << "back at the first point";
  // At the last point the next index equals the count, so Update retargets the front point and
  // leaves indexp at 1.
  EXPECT_EQ(move.indexp, 1) << "the index stays on the last point";
  EXPECT_EQ(move.targetPos, Vector3(0, 0, 0));
  engine.RunFrames(500);
  EXPECT_NEAR(piece.transform().position().x, 0.0f, 0.5f) << "and stays there";
}

TEST_F(MotionScriptsTest, MoveSpeedIsPerFrameSoHalfTheFrameRateTakesTwiceAsLong) {
  auto secondsToReach = [&](double frameSeconds) {
    GameObject& piece = GameObject::Create("piece");
    Move& move = AddMove(piece, {{0, 0, 0}, {50, 0, 0}}, {{0, 0, 0}, {0, 0, 0}}, 0.25f);
    engine.Step(frameSeconds);  // Start: the first point is reached at once
    double seconds = 0.0;
    // The loop ends with 2% of the 50 units left, which takes about 390 frames at either rate: 6.5
    // seconds at 60 per second, 13 at 30.
    while (piece.transform().position().x < 49.0f && seconds < 100.0) {
      engine.Step(frameSeconds);
      seconds += frameSeconds;
    }
    (void)move;
    DestroyImmediate(&piece);
    return seconds;
  };
  const double at60 = secondsToReach(1.0 / 60.0);
  const double at30 = secondsToReach(1.0 / 30.0);
  EXPECT_NEAR(at30 / at60, 2.0, 0.05);
}

TEST_F(MotionScriptsTest, MoveWithoutWaypointsOrWithFewOrientationsStaysSound) {
  GameObject& still = GameObject::Create("still");
  still.transform().SetPosition({5, 6, 0});
  AddMove(still, {}, {}, 0.1f);
  GameObject& unturned = GameObject::Create("unturned");
  // One orientation for three waypoints: at the first, nextOrient is 1, neither the count 3 nor
  // below the size 1, so indexo moves on while targetOr keeps its 45 degrees.
  AddMove(unturned, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {{0, 0, 45}}, 1.0f);
  engine.RunFrames(3000);
  EXPECT_EQ(still.transform().position(), Vector3(5, 6, 0));
  EXPECT_NEAR(unturned.transform().eulerAngles().z, 45.0f, 0.5f) << "keeps the last orientation it was given";
}

TEST_F(MotionScriptsTest, AlwaysRotateSpinsAtItsSpeedPerSecond) {
  GameObject& wheel = GameObject::Create("wheel");
  AlwaysRotate& rotate = wheel.AddComponent<AlwaysRotate>();
  rotate.rotationSpeed = 30.0f;
  engine.RunFrames(60);
  EXPECT_NEAR(wheel.transform().eulerAngles().z, 30.0f, 0.01f);
}

TEST_F(MotionScriptsTest, FloatingBobsAboutItsStartWithItsAmplitudeAndSpeed) {
  GameObject& parent = GameObject::Create("level");
  // The parent's offset would show up in the local y if the bob mixed world and local coordinates.
  parent.transform().SetPosition({0, 20, 0});
  GameObject& buoy = GameObject::Create("buoy", &parent.transform());
  buoy.transform().SetLocalPosition({3, 4, -1});
  Floating& floating = buoy.AddComponent<Floating>();
  floating.moveAmplitude = 5.0f;
  floating.moveSpeed = 3.0f;
  engine.RunFrames(1);  // Start, then the first Update
  engine.RunFrames(29);
  // Thirty updates of 1/60 second give a phase of 1.5 radians, so y is about 4 + 5 * 0.997 = 8.99.
  const float t = 30.0f / 60.0f;
  const Vector3 local = buoy.transform().localPosition();
  EXPECT_FLOAT_EQ(local.x, 3.0f);
  EXPECT_NEAR(local.y, 4.0f + std::sin(t * 3.0f) * 5.0f, 1e-3f);
  EXPECT_FLOAT_EQ(local.z, -1.0f);
}

}  // namespace
}  // namespace fm

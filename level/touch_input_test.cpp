// Dragging: the sense of the turn around the screen centre, the threshold that holds back tiny
// motions without losing them, and a scripted drag turning the level by one degree per world
// unit of pointer travel.
#include "level/touch_input.h"

#include <gtest/gtest.h>

#include "engine/gfx/camera.h"
#include "engine/gfx/screen.h"
#include "engine/input/scripted_input.h"
#include "engine/physics2d/box_collider2d.h"
#include "level/camera_controller.h"
#include "level/level_object_test_support.h"

namespace fm {
namespace {

using testing::RectPath;

struct DirectionCase {
  Vector2 from;
  Vector2 to;
  float direction;
};

TEST(TouchInputDirection, CounterClockwiseAroundTheCentreIsPositiveAndParallelCountsAsPositive) {
  const DirectionCase cases[] = {
      {{10, 0}, {10, 5}, 1.0f},   // counter-clockwise
      {{10, 0}, {10, -5}, -1.0f},  // clockwise
      {{10, 0}, {20, 0}, 1.0f},   // straight away from the centre
      {{20, 0}, {10, 0}, 1.0f},   // straight toward it
      {{10, 0}, {-10, 0}, 1.0f},  // through it
  };
  for (const DirectionCase& c : cases) {
    EXPECT_EQ(TouchInput::RotationDirection(c.from + Vector2(5, 5), c.to + Vector2(5, 5), Vector2(5, 5)), c.direction)
        << c.from.x << ", " << c.from.y << " -> " << c.to.x << ", " << c.to.y;
  }
}

class TouchInputTest : public testing::LevelPiecesTest {
 protected:
  TouchInputTest() {
    Screen::SetResolution(1080, 1920);
    GameObject& cameraObject = GameObject::Create("Camera");
    cameraObject.transform().SetPosition({0, 0, 10});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.SetMainCamera(true);
    game->MainCamera = &camera;
    game->cameraController = &cameraObject.AddComponent<CameraController>();
    game->LoadedLevel = &level;
    GameObject& area = GameObject::Create("TouchInput");
    area.AddComponent<BoxCollider2D>().SetSize({2000, 2000});
    touch = &area.AddComponent<TouchInput>();
    game->ChangeGameState(Game::GameState::LevelIsWaiting, true, false);
    engine.Step();
  }

  float LevelAngle() const { return level.transform().eulerAngles().z; }

  // World units per screen pixel of the 1080 x 1920 screen.
  static constexpr float kUnitsPerPixel = 2.0f * (160.0f * 1920.0f / 1080.0f) / 1920.0f;
  LevelObject& level = MakeLevel({RectPath({-150, -150}, {150, 150}), RectPath({-100, -20}, {100, 20})});
  TouchInput* touch = nullptr;
};

TEST_F(TouchInputTest, TinyMotionsWaitUntilTheyAddUpToATenthOfAUnit) {
  touch->OnPointerDown({.position = {700, 960}});
  const Vector2 start = touch->dragStartPos();
  // Half a pixel (0.148 units) to the right: the smoothed pointer gets there in steps of 30%.
  int frames = 0;
  while (LevelAngle() == 0.0f && frames < 20) {
    touch->OnPointerDrag({.position = {700.5f, 960}});
    ++frames;
    if (LevelAngle() == 0.0f) {
      EXPECT_EQ(touch->dragStartPos(), start);
    }
  }
  EXPECT_GT(frames, 1);
  // The turn that comes takes the whole travel since the press, outward from the centre: positive.
  EXPECT_GT(LevelAngle(), 0.1f);
  EXPECT_LT(LevelAngle(), 0.5f * kUnitsPerPixel);
  EXPECT_EQ(game->CurrentState, Game::GameState::LevelIsPlaying) << "the first drag starts play";
}

TEST_F(TouchInputTest, ADragTurnsTheLevelOneDegreePerUnitOfTravel) {
  // 100 pixels upward, right of the centre: counter-clockwise, 29.6 units. The pointer is held
  // still afterwards, so the smoothed point catches up.
  ScriptedInput script;
  script.PressAt({700, 960});
  for (int i = 1; i <= 10; ++i) script.Wait(1).MoveTo({700, 960 + 10.0f * i});
  script.Wait(60).Release();
  while (!script.done()) engine.Step();
  EXPECT_NEAR(LevelAngle(), 100.0f * kUnitsPerPixel, 0.15f);

  // A press outside the area turns nothing.
  const float angle = LevelAngle();
  touch->gameObject().GetComponent<BoxCollider2D>()->SetSize({10, 10});
  ScriptedInput outside;
  outside.Drag({100, 100}, {100, 400}, 10);
  while (!outside.done()) engine.Step();
  EXPECT_EQ(LevelAngle(), angle);
}

}  // namespace
}  // namespace fm

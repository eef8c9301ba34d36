// The camera: the view size for the screen's shape, the three camera types, the pivot of the
// level's rotation and the scale the level ends its completion at.
#include "level/camera_controller.h"

#include <gtest/gtest.h>

#include "engine/gfx/camera.h"
#include "engine/gfx/screen.h"
#include "level/level_object_test_support.h"

namespace fm {
namespace {

using testing::RectPath;
using CameraType = LevelObject::CameraType;

struct ScreenCase {
  int width;
  int height;
  float size;
};

TEST(CameraControllerViewSize, ShowsAFixedWidthOnPortraitScreensAndAtLeast568UnitsOfHeight) {
  const ScreenCase cases[] = {
      {1080, 1920, 284.444f},  // 16:9, just below the 1.775 ratio where the width takes over
      {1080, 2340, 346.667f},  // tall phones: 320 units wide
      {1536, 2048, 284.0f},    // 3:4 tablets
      {1080, 1620, 284.0f},
  };
  for (const ScreenCase& c : cases) {
    EXPECT_NEAR(CameraController::BaseSize(c.width, c.height), c.size, 1e-3f) << c.width << " x " << c.height;
  }
}

class CameraControllerTest : public testing::LevelPiecesTest {
 protected:
  CameraControllerTest() {
    Screen::SetResolution(1080, 1920);
    fluid->simulationPars.gravity = {0.0f, 0.0f};  // particles stay where they are put
    GameObject& object = GameObject::Create("Camera");
    object.transform().SetPosition(kDefaultPos);
    camera = &object.AddComponent<Camera>();
    camera->SetMainCamera(true);
    controller = &object.AddComponent<CameraController>();
    game->MainCamera = camera;
    game->cameraController = controller;
    game->LoadedLevel = &level;
    engine.Step();
  }

  void Load(CameraType type, float scale = 1.0f) {
    level.cameraType = type;
    level.transform().SetLocalScale(Vector3(scale));
    controller->OnNewLevelLoaded(&level);
  }

  static constexpr Vector3 kDefaultPos{0.0f, 0.0f, 10.0f};
  static constexpr float kBase = 160.0f * 1920.0f / 1080.0f;
  LevelObject& level = MakeLevel({RectPath({-150, -150}, {150, 150}), RectPath({-100, -20}, {100, 20})});
  Camera* camera = nullptr;
  CameraController* controller = nullptr;
};

TEST_F(CameraControllerTest, AFixedCameraStaysAtItsDefaultPlaceAndSize) {
  Load(CameraType::Fixed);
  controller->transform().SetPosition({30, 40, 10});
  camera->SetOrthographicSize(10.0f);
  engine.Step();
  EXPECT_EQ(controller->transform().position(), kDefaultPos);
  EXPECT_FLOAT_EQ(camera->orthographicSize(), kBase);
  EXPECT_EQ(controller->GetRotateAroundPoint(fluid, &level), Vector3(0, 20, 0));
  EXPECT_EQ(controller->GetCompleteLevelEndScale(&level), Vector3(1.0f));
}

TEST_F(CameraControllerTest, ScaleToFitGrowsTheViewWithTheLevelAndMoveToFitFluidKeepsIt) {
  Load(CameraType::ScaleToFit, 2.0f);
  engine.Step();
  EXPECT_FLOAT_EQ(camera->orthographicSize(), kBase * 2.0f);
  EXPECT_EQ(controller->GetCompleteLevelEndScale(&level), Vector3(2.0f)) << "the level keeps its size";
  EXPECT_EQ(controller->GetRotateAroundPoint(fluid, &level), Vector3(0, 20, 0));

  // The next level follows the liquid and leaves the size as the previous level left it.
  Load(CameraType::MoveToFitFluid);
  engine.RunFrames(3);
  EXPECT_FLOAT_EQ(camera->orthographicSize(), kBase * 2.0f);
  EXPECT_EQ(controller->GetCompleteLevelEndScale(&level), Vector3(1.0f));
}

TEST_F(CameraControllerTest, MoveToFitFluidFollowsTheLiquidATenthOfTheWayEachFrame) {
  Load(CameraType::MoveToFitFluid);
  engine.Step();
  EXPECT_EQ(controller->transform().position(), kDefaultPos) << "no liquid: the camera stays";
  AddParticle({90, 40});
  AddParticle({110, 60});
  engine.Step();
  const Vector3 once = controller->transform().position();
  EXPECT_NEAR(once.x, 10.0f, 1e-3f);
  EXPECT_NEAR(once.y, 5.0f, 1e-3f);
  EXPECT_EQ(once.z, kDefaultPos.z);
  engine.Step();
  EXPECT_NEAR(controller->transform().position().x, 19.0f, 1e-3f);

  // During the completion the camera drifts toward the level, and stops once the liquid is gone.
  game->CurrentState = Game::GameState::LevelCompleted;
  const Vector3 before = controller->transform().position();
  engine.Step();
  EXPECT_NEAR(controller->transform().position().x, before.x * 0.9f, 1e-3f);
  EXPECT_NEAR(controller->transform().position().y, before.y + (20.0f - before.y) * 0.1f, 1e-3f);
  fluid->RemoveAllParticles();
  const Vector3 stopped = controller->transform().position();
  engine.RunFrames(3);
  EXPECT_EQ(controller->transform().position(), stopped);

  // A new level puts the camera back.
  Load(CameraType::Fixed);
  EXPECT_EQ(controller->transform().position(), kDefaultPos);
}

TEST_F(CameraControllerTest, WithoutLiquidTheLevelTurnsAboutTheLastLiquidCentreOrTheOrigin) {
  Load(CameraType::MoveToFitFluid);
  EXPECT_EQ(controller->GetRotateAroundPoint(fluid, &level), Vector3(0.0f)) << "never any liquid";
  AddParticle({90, 40});
  AddParticle({110, 60});
  EXPECT_EQ(controller->GetRotateAroundPoint(fluid, &level), Vector3(100, 50, 0));
  fluid->RemoveAllParticles();
  EXPECT_EQ(controller->GetRotateAroundPoint(fluid, &level), Vector3(100, 50, 0));
  EXPECT_EQ(controller->lastFluidAvPosition(), Vector3(100, 50, 0));
}

}  // namespace
}  // namespace fm

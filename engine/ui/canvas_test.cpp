/*
 * Checks the scale factor of a canvas and where its elements land on the screen and in the world.
 * The tests change the screen, the scaler or the render mode and then call Refresh, because the
 * values they read are brought up to date there. The camera test ends with an engine step instead,
 * to show that the canvas also follows by itself.
 */
#include "engine/ui/canvas.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/gfx/camera.h"
#include "engine/ui/ui_test_support.h"

namespace fm {
namespace {

using testing::UiTest;

struct ScaleCase {
  int width, height;
  float match;
  float factor;
};

class ScaleFactor : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleFactor, BlendsWidthAndHeightRatiosInLogSpace) {
  const ScaleCase& c = GetParam();
  Screen::SetResolution(c.width, c.height);
  scaler.matchWidthOrHeight = c.match;
  canvas.Refresh();
  EXPECT_NEAR(canvas.scaleFactor(), c.factor, 1e-4f);
  // The root covers the whole screen whatever the factor: 1080x2340 at match 0 gives 1.6875, so
  // the root is 640 by about 1386.7 units.
  EXPECT_NEAR(root.rect().width * canvas.scaleFactor(), static_cast<float>(c.width), 1e-2f);
  EXPECT_NEAR(root.rect().height * canvas.scaleFactor(), static_cast<float>(c.height), 1e-2f);
}

// The last case tells a log blend from a linear one: ratios 2 and 1 have logs 1 and 0, and halfway
// gives 2^0.5, not 1.5.
INSTANTIATE_TEST_SUITE_P(Cases, ScaleFactor,
                         ::testing::Values(ScaleCase{1080, 2340, 0.0f, 1080.0f / 640.0f},
                                           ScaleCase{1080, 2340, 1.0f, 2340.0f / 1136.0f},
                                           ScaleCase{1080, 1920, 1.0f, 1920.0f / 1136.0f},
                                           ScaleCase{1080, 1620, 1.0f, 1620.0f / 1136.0f},
                                           ScaleCase{1280, 1136, 0.5f, std::sqrt(2.0f)}));

TEST_F(UiTest, MatchModeDecidesWhichScreenEdgeTheLayoutKeeps) {
  Screen::SetResolution(1080, 2340);
  // Anchors and pivot all sit in the upper-right corner, so both match values keep the element
  // there and change only its size, from 168.75 to about 206 pixels.
  RectTransform& topRight = Element("corner", root, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
  scaler.matchWidthOrHeight = 0.0f;
  canvas.Refresh();
  EXPECT_NEAR(topRight.screenRect().width, 100.0f * 1080.0f / 640.0f, 1e-3f);
  EXPECT_NEAR(topRight.screenRect().xMax(), 1080.0f, 1e-3f);
  EXPECT_NEAR(topRight.screenRect().yMax(), 2340.0f, 1e-3f);
  scaler.matchWidthOrHeight = 1.0f;
  canvas.Refresh();
  EXPECT_NEAR(topRight.screenRect().width, 100.0f * 2340.0f / 1136.0f, 1e-3f);
  EXPECT_NEAR(topRight.screenRect().xMax(), 1080.0f, 1e-3f);
  EXPECT_NEAR(topRight.screenRect().yMax(), 2340.0f, 1e-3f);
}

TEST_F(UiTest, ConstantPixelSizeUsesTheFactorAsGiven) {
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler.scaleFactor = 2.0f;
  canvas.Refresh();
  EXPECT_EQ(canvas.scaleFactor(), 2.0f);
  EXPECT_NEAR(root.rect().width, 540.0f, 1e-4f);
}

TEST_F(UiTest, CameraCanvasSharesWorldCoordinatesWithTheLevel) {
  GameObject& cameraObject = GameObject::Create("camera");
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.SetOrthographicSize(284.444f);
  cameraObject.transform().SetPosition(Vector3(30.0f, -20.0f, -10.0f));
  canvas.renderMode = Canvas::RenderMode::ScreenSpaceCamera;
  canvas.worldCamera = &camera;
  canvas.Refresh();

  // A round trip: the pivot goes to pixels through the canvas and back to world space through the
  // camera, and must return to where it started.
  RectTransform& icon = Element("icon", root, {0, 1}, {0, 1}, {0.5f, 0.5f}, {60, -60}, {40, 40});
  const Vector2 screen = icon.screenPosition();
  const Vector3 world = camera.ScreenToWorldPoint(Vector3(screen, 0.0f));
  EXPECT_NEAR(world.x, icon.position().x, 1e-2f);
  EXPECT_NEAR(world.y, icon.position().y, 1e-2f);
  // Half the screen height in world units is the camera's size.
  EXPECT_NEAR(root.GetWorldCorners()[1].y - root.position().y, 284.444f, 1e-2f);

  // The canvas follows the camera once a frame.
  cameraObject.transform().SetPosition(Vector3(130.0f, -20.0f, -10.0f));
  // No Refresh here, so the step itself has to move the root. Camera and canvas shift by the same
  // 100 units, which leaves the icon on its old pixel.
  engine.Step();
  EXPECT_NEAR(root.position().x, 130.0f, 1e-3f);
  EXPECT_NEAR(icon.screenPosition().x, screen.x, 1e-3f);
}

}  // namespace
}  // namespace fm

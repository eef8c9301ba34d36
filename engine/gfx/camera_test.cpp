/*
 * Checks the camera's conversions, matrices, pixel size and enabled-camera list against
 * hand-computed values. The fixture sets a 1080 x 1920 screen and a camera ten units in front of
 * the z = 0 plane; each test then moves, turns or retargets that camera, or adds others beside it.
 */
#include "engine/gfx/camera.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/gfx/screen.h"

namespace fm {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Members initialise in declaration order, so the engine exists before the camera's object is
// created, and both exist when the constructor body runs.
class CameraTest : public ::testing::Test {
 protected:
  CameraTest() {
    Screen::SetResolution(1080, 1920);
    camera.SetOrthographicSize(284.44f);
    camera.transform().SetPosition(Vector3(0.0f, 0.0f, 10.0f));
  }
  // The resolution is static state that outlives the fixture, so it is put back for the next test.
  ~CameraTest() override { Screen::SetResolution(1080, 1920); }

  Engine engine;
  Camera& camera = GameObject::Create("camera").AddComponent<Camera>();
};

// On a 1080 x 1920 screen with size 284.44 the view is 2 x 284.44 tall and
// 2 x 284.44 x 1080 / 1920 = 2 x 159.9975 wide.
constexpr float kHalfWidth = 284.44f * 1080.0f / 1920.0f;

struct Conversion {
  Vector3 cameraPosition;
  Vector3 screen;  // z: distance in front of the camera
  Vector3 world;
};

// Runs each row in both directions, so an error in one conversion cannot be hidden by a matching
// error in its inverse.
class CameraConversionTest : public CameraTest, public ::testing::WithParamInterface<Conversion> {};

TEST_P(CameraConversionTest, ScreenAndWorldPointsMapBothWays) {
  const Conversion& c = GetParam();
  camera.transform().SetPosition(c.cameraPosition);
  ExpectNear(camera.ScreenToWorldPoint(c.screen), c.world, 1e-3f);
  ExpectNear(camera.WorldToScreenPoint(c.world), c.screen, 1e-3f);
}

// In the fourth row, screen (270, 1440) is viewport (0.25, 0.75), half way from the centre to the
// left and top edges; distance 0 puts it on the camera's own plane, z = 10. In the last row,
// distance 11 from z = 10 reaches z = -1.
INSTANTIATE_TEST_SUITE_P(
    PortraitPhone, CameraConversionTest,
    ::testing::Values(
        Conversion{Vector3(0, 0, 10), Vector3(540, 960, 10), Vector3(0, 0, 0)},
        Conversion{Vector3(0, 0, 10), Vector3(0, 0, 10), Vector3(-kHalfWidth, -284.44f, 0)},
        Conversion{Vector3(0, 0, 10), Vector3(1080, 1920, 10), Vector3(kHalfWidth, 284.44f, 0)},
        Conversion{Vector3(0, 0, 10), Vector3(270, 1440, 0), Vector3(-kHalfWidth / 2, 284.44f / 2, 10)},
        // A camera moved to (100, -50): the screen centre follows it.
        Conversion{Vector3(100, -50, 10), Vector3(540, 960, 10), Vector3(100, -50, 0)},
        Conversion{Vector3(100, -50, 10), Vector3(1080, 0, 11), Vector3(100 + kHalfWidth, -50 - 284.44f, -1)}));

TEST_F(CameraTest, ViewportSpansTheViewFromZeroToOne) {
  ExpectNear(camera.ViewportToWorldPoint(Vector3(0.5f, 0.5f, 10.0f)), Vector3(0.0f), 1e-4f);
  ExpectNear(camera.ViewportToWorldPoint(Vector3(1.0f, 0.0f, 10.0f)), Vector3(kHalfWidth, -284.44f, 0.0f), 1e-3f);
  // World z = -5 lies 15 units in front of a camera at z = 10.
  ExpectNear(camera.WorldToViewportPoint(Vector3(-kHalfWidth, 284.44f, -5.0f)), Vector3(0.0f, 1.0f, 15.0f), 1e-5f);
  ExpectNear(camera.ScreenToViewportPoint(Vector3(540.0f, 480.0f, 3.0f)), Vector3(0.5f, 0.25f, 3.0f), 1e-6f);
  ExpectNear(camera.ViewportToScreenPoint(Vector3(0.25f, 1.0f, 0.0f)), Vector3(270.0f, 1920.0f, 0.0f), 1e-3f);
  EXPECT_EQ(camera.pixelWidth(), 1080);
  EXPECT_EQ(camera.pixelHeight(), 1920);
  EXPECT_FLOAT_EQ(camera.aspect(), 0.5625f);
}

TEST_F(CameraTest, TurnedCameraTurnsTheView) {
  camera.transform().SetRotation(AngleAxis(90.0f, Vector3(0, 0, 1)));
  // The screen's right edge now points along world +y.
  ExpectNear(camera.ViewportToWorldPoint(Vector3(1.0f, 0.5f, 10.0f)), Vector3(0.0f, kHalfWidth, 0.0f), 1e-3f);
  ExpectNear(camera.WorldToViewportPoint(Vector3(0.0f, kHalfWidth, 0.0f)), Vector3(1.0f, 0.5f, 10.0f), 1e-5f);
}

TEST_F(CameraTest, MatricesProjectLikeTheViewport) {
  camera.transform().SetPosition(Vector3(30.0f, -20.0f, 10.0f));
  const Vector3 world(80.0f, 100.0f, 0.0f);
  // Column vectors multiply from the right, so the world-to-camera matrix applies first.
  const Vector4 clip = camera.projectionMatrix() * camera.worldToCameraMatrix() * Vector4(world, 1.0f);
  const Vector3 viewport = camera.WorldToViewportPoint(world);
  // Clip space spans -1..1 where the viewport spans 0..1, hence the rescaling. The point is 50
  // right of the camera, and 50 / 159.9975 gives about 0.3125 on both sides.
  EXPECT_NEAR(clip.x / clip.w, viewport.x * 2.0f - 1.0f, 1e-5f);
  EXPECT_NEAR(clip.y / clip.w, viewport.y * 2.0f - 1.0f, 1e-5f);
}

TEST_F(CameraTest, TargetTextureAndRectSetThePixelSize) {
  camera.SetTargetTexture(std::make_shared<RenderTexture>(512, 256));
  EXPECT_EQ(camera.pixelWidth(), 512);
  EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);
  camera.SetRect(Rect{0.5f, 0.0f, 0.5f, 1.0f});
  EXPECT_EQ(camera.pixelRect(), (Rect{256.0f, 0.0f, 256.0f, 256.0f}));
  // The rectangle starts at x = 256, so (384 - 256) / 256 = 0.5 across and 128 / 256 = 0.5 up.
  ExpectNear(camera.ScreenToViewportPoint(Vector3(384.0f, 128.0f, 0.0f)), Vector3(0.5f, 0.5f, 0.0f), 1e-6f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraMarkedMain) {
  // The fixture's camera is enabled but not marked as main, so it does not count.
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& second = GameObject::Create("second").AddComponent<Camera>();
  Camera& third = GameObject::Create("third").AddComponent<Camera>();
  second.SetMainCamera(true);
  third.SetMainCamera(true);
  EXPECT_EQ(Camera::main(), &second);
  second.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &third);
  // Deactivating the object disables its camera too, although the camera's own enabled flag is
  // untouched.
  third.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  // Enabling puts this camera back in the list after it had left.
  second.SetEnabled(true);
  EXPECT_EQ(Camera::main(), &second);
}

TEST_F(CameraTest, AllCamerasComeInDepthOrder) {
  Camera& front = GameObject::Create("front").AddComponent<Camera>();
  Camera& back = GameObject::Create("back").AddComponent<Camera>();
  front.SetDepth(1.0f);
  back.SetDepth(-1.0f);
  // The fixture's camera keeps the default depth 0, which falls between -1 and 1.
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&back, &camera, &front}));
  // Destruction must take the camera off the list at once, or allCameras() would return a dangling
  // pointer. The reference `back` is invalid from here on.
  DestroyImmediate(&back.gameObject());
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&camera, &front}));
}

}  // namespace
}  // namespace fm

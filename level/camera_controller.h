// CameraController: the behaviour on the scene camera. It sizes the orthographic view so that a
// fixed width of the world is always visible, follows the liquid on levels that ask for it, and
// tells level play about which point the level turns and which scale it takes at completion.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "level/level_object.h"

namespace fm {

class Camera;
class Fluid;

/// Frames the level according to its camera type.
class CameraController final : public Behaviour {
 public:
  /// Smallest orthographic half-height of the view.
  static constexpr float kMinViewSize = 284.0f;
  /// Half the world width that portrait screens show.
  static constexpr float kHalfViewWidth = 160.0f;
  /// Share of the remaining way the camera moves toward the liquid each frame.
  static constexpr float kFollowSmoothing = 0.1f;

  CameraController() = default;
  CameraController(const CameraController& other) = default;

  /// How the current level is framed, taken from it when it is loaded.
  LevelObject::CameraType cameraType = LevelObject::CameraType::Fixed;

  /// Orthographic half-height for a screen of `width` x `height` pixels: max(284, 160 H / W).
  static float BaseSize(int width, int height);

  /// Puts the camera back at its default position and takes the level's camera type.
  void OnNewLevelLoaded(LevelObject* lvl);
  /// The point the level turns about: the level root, or the liquid's centre on MoveToFitFluid
  /// levels (the last one known when there is no liquid).
  Vector3 GetRotateAroundPoint(const Fluid* fluid, const LevelObject* lvl);
  /// The scale the level ends its completion at: its own on ScaleToFit levels, else 1.
  Vector3 GetCompleteLevelEndScale(const LevelObject* lvl) const;

  /// The camera position at start.
  Vector3 defaultPos() const { return _defaultPos; }
  /// The last liquid centre used as a pivot.
  Vector3 lastFluidAvPosition() const { return _lastFluidAvPosition; }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  Ref<Camera> _camera;
  Vector3 _defaultPos{0.0f};
  Vector3 _lastFluidAvPosition{0.0f};
};

}  // namespace fm

// Camera: an orthographic view of the world, placed and turned by its transform.
//
// The camera looks along its local -z axis (the engine's z points toward the viewer),
// so a camera at z = 10 sees objects at z = 0 ten units in front of it. It shows
// orthographicSize world units above and below its centre, and aspect times that to
// either side. Conversions between the three spaces:
//   screen    pixels of the camera's target (the screen, or targetTexture), origin
//             bottom-left, y up; z is the distance in front of the camera in world units
//   viewport  0..1 across the camera's pixel rectangle, same z
//   world     world units
// Camera::main() is the first enabled camera, in creation order, marked as the main one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/gfx/color.h"
#include "engine/gfx/rect.h"
#include "engine/gfx/render_texture.h"

namespace fm {

/// What a camera clears before drawing.
enum class CameraClearFlags { SolidColor, Depth, Nothing };

/// An orthographic camera.
class Camera final : public Behaviour {
 public:
  Camera() = default;
  Camera(const Camera& other) = default;

  /// The first enabled main camera (creation order), or null.
  static Camera* main();
  /// Every enabled camera, by depth (lower first) and then creation order.
  static std::vector<Camera*> allCameras();

  /// True for a camera marked as the main one.
  bool isMainCamera() const { return mainCamera_; }
  /// Marks the camera as the main one, or not.
  void SetMainCamera(bool main) { mainCamera_ = main; }
  /// Always true: every camera is orthographic.
  bool orthographic() const { return true; }
  /// Half the view's height in world units.
  float orthographicSize() const { return orthographicSize_; }
  /// Sets half the view's height (above 0).
  void SetOrthographicSize(float size);
  /// Nearest drawn distance in front of the camera.
  float nearClipPlane() const { return near_; }
  /// Sets the nearest drawn distance.
  void SetNearClipPlane(float distance) { near_ = distance; }
  /// Farthest drawn distance in front of the camera.
  float farClipPlane() const { return far_; }
  /// Sets the farthest drawn distance.
  void SetFarClipPlane(float distance) { far_ = distance; }
  /// Drawing order among cameras (lower draws first).
  float depth() const { return depth_; }
  /// Sets the drawing order.
  void SetDepth(float depth) { depth_ = depth; }
  /// Layers drawn, one bit per layer.
  std::uint32_t cullingMask() const { return cullingMask_; }
  /// Sets the layers drawn.
  void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
  /// What is cleared before drawing.
  CameraClearFlags clearFlags() const { return clearFlags_; }
  /// Sets what is cleared before drawing.
  void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
  /// Colour cleared to with SolidColor.
  Color backgroundColor() const { return background_; }
  /// Sets the clear colour.
  void SetBackgroundColor(Color color) { background_ = color; }
  /// Target drawn into; null means the screen.
  const std::shared_ptr<RenderTexture>& targetTexture() const { return target_; }
  /// Sets the target (null: the screen).
  void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { target_ = std::move(texture); }
  /// Part of the target drawn into, as fractions (0, 0, 1, 1 unless set).
  const Rect& rect() const { return rect_; }
  /// Sets the part of the target drawn into.
  void SetRect(Rect rect) { rect_ = rect; }

  /// The drawn rectangle in target pixels.
  Rect pixelRect() const;
  /// Width of the drawn rectangle in pixels.
  int pixelWidth() const;
  /// Height of the drawn rectangle in pixels.
  int pixelHeight() const;
  /// Width over height of the drawn rectangle.
  float aspect() const;

  /// Screen point to world point.
  Vector3 ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }
  /// World point to screen point.
  Vector3 WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
  /// Viewport point to world point.
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  /// World point to viewport point.
  Vector3 WorldToViewportPoint(Vector3 world) const;
  /// Screen point to viewport point.
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  /// Viewport point to screen point.
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;

  /// World to camera space (camera at the origin looking along -z; scale ignored).
  Matrix4x4 worldToCameraMatrix() const;
  /// Camera space to clip space (an orthographic projection of the view).
  Matrix4x4 projectionMatrix() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float orthographicSize_ = 5.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  float depth_ = 0.0f;
  std::uint32_t cullingMask_ = ~0u;
  CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
  Color background_ = kColorBlack;
  std::shared_ptr<RenderTexture> target_;
  Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
  bool mainCamera_ = false;
};

}  // namespace fm

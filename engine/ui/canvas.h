// Canvas: the root of a tree of UI elements. It sizes its own rectangle to cover the screen
// (screen pixels divided by the scale factor of the CanvasScaler on the same object) and places
// it in the world:
//   ScreenSpaceOverlay  world units are screen pixels, origin at the screen's lower-left corner;
//   ScreenSpaceCamera   the rectangle fills the view of `worldCamera` on a plane planeDistance in
//                       front of it, so UI elements and level objects share world coordinates
//                       (a coin can fly from a level position to a counter).
// The placement follows the screen, the scaler and the camera once a frame (LateUpdate) and on
// demand (Refresh). Screen positions of elements never depend on the camera: the canvas always
// covers the screen exactly.
//
// Drawing order, and so the order of pointer hit tests, is canvases by sortingOrder, then the
// elements of a canvas in depth-first order: later elements lie on top.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace fm {

class Camera;
class RectTransform;

/// The root of a UI tree (its object needs a RectTransform).
class Canvas final : public Behaviour {
 public:
  /// Where the canvas lives.
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

  Canvas() = default;
  Canvas(const Canvas& other) = default;

  /// Where the canvas lives.
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  /// The camera of ScreenSpaceCamera (overlay placement while absent).
  Ref<Camera> worldCamera;
  /// Distance of the canvas plane in front of the camera, in world units.
  float planeDistance = 100.0f;
  /// Canvases with a larger order lie on top.
  int sortingOrder = 0;

  /// Screen pixels per canvas unit now.
  float scaleFactor() const { return scaleFactor_; }
  /// The canvas's own rectangle transform.
  RectTransform& rectTransform() const;
  /// Sizes and places the canvas for the current screen, scaler and camera.
  void Refresh();
  /// A point in the canvas root's local space (canvas units) in screen pixels.
  Vector2 CanvasToScreenPoint(Vector2 canvasPoint) const;
  /// A screen point in the canvas root's local space.
  Vector2 ScreenToCanvasPoint(Vector2 screen) const;
  /// A world point in screen pixels.
  Vector2 WorldToScreenPoint(Vector3 world) const;

  /// Every enabled canvas, by sortingOrder and then creation order (topmost last).
  static std::vector<Canvas*> allCanvases();

 protected:
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  float scaleFactor_ = 1.0f;
};

}  // namespace fm

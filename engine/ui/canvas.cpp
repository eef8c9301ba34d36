/*
 * Fits a root canvas to the screen and converts points between canvas, screen and world space.
 * Refresh settles the scale factor first, since the rectangle's size, the world scale and the
 * later point conversions all depend on it. Nested canvases return early and keep the layout they
 * have.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cassert>

#include "engine/core/game_object.h"
#include "engine/core/object_queries.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/screen.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

namespace fm {

RectTransform& Canvas::rectTransform() const {
  auto* rect = dynamic_cast<RectTransform*>(&transform());
  assert(rect != nullptr && "a canvas needs a RectTransform");
  return *rect;
}

void Canvas::Awake() { Refresh(); }

void Canvas::OnEnable() { Refresh(); }

void Canvas::LateUpdate() { Refresh(); }

void Canvas::Refresh() {
  RectTransform& root = rectTransform();
  if (root.parent() != nullptr && root.parent()->gameObject().GetComponentInParent<Canvas>(true) != nullptr) {
    return;  // a nested canvas is laid out by its parent
  }
  const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  const CanvasScaler* scaler = GetComponent<CanvasScaler>();
  scaleFactor_ = scaler != nullptr && scaler->enabled() ? scaler->ComputeScaleFactor(screen) : 1.0f;
  // Written as a negated comparison so that NaN falls back to 1 as well as zero and negative
  // factors, before the division below.
  if (!(scaleFactor_ > 0.0f)) scaleFactor_ = 1.0f;

  const Vector2 size = screen / scaleFactor_;
  // Values are compared before being set, here and at the end, so an unchanged screen causes no
  // transform writes.
  if (root.anchorMin() != Vector2(0.0f) || root.anchorMax() != Vector2(0.0f) || root.pivot() != Vector2(0.5f) ||
      root.sizeDelta() != size) {
    root.SetLayout(Vector2(0.0f), Vector2(0.0f), Vector2(0.5f), root.anchoredPosition(), size);
  }

  // The pivot is the centre, so half the screen size puts the lower-left corner at the world
  // origin.
  Vector3 position(screen * 0.5f, 0.0f);
  Quaternion rotation = QuaternionIdentity();
  float unitScale = scaleFactor_;
  const Camera* camera = worldCamera.get();
  if (renderMode == RenderMode::ScreenSpaceCamera && camera != nullptr) {
    const Transform& view = camera->transform();
    rotation = view.rotation();
    position = view.position() + rotation * Vector3(0.0f, 0.0f, -planeDistance);
    // With orthographic size 5, a screen 1000 pixels high and factor 2, a unit is 10 / 1000 * 2 =
    // 0.02; the canvas is 500 units high and spans 10, the full view height.
    unitScale = 2.0f * camera->orthographicSize() / screen.y * scaleFactor_;
  }
  if (root.position() != position) root.SetPosition(position);
  if (root.rotation() != rotation) root.SetRotation(rotation);
  if (root.lossyScale() != Vector3(unitScale)) root.SetLossyScale(Vector3(unitScale));
}

Vector2 Canvas::CanvasToScreenPoint(Vector2 canvasPoint) const {
  // The rectangle's minimum is its lower-left corner: for a 960 by 540 canvas it is (-480, -270),
  // so at factor 2 the local origin maps to pixel (960, 540).
  return (canvasPoint - rectTransform().rect().min()) * scaleFactor_;
}

Vector2 Canvas::ScreenToCanvasPoint(Vector2 screen) const {
  return screen / scaleFactor_ + rectTransform().rect().min();
}

Vector2 Canvas::WorldToScreenPoint(Vector3 world) const {
  return CanvasToScreenPoint(Vector2(rectTransform().InverseTransformPoint(world)));
}

std::vector<Canvas*> Canvas::allCanvases() {
  std::vector<Canvas*> canvases = FindObjectsOfType<Canvas>();
  std::erase_if(canvases, [](const Canvas* canvas) { return !canvas->enabled(); });
  // A stable sort keeps canvases of equal order in the sequence the query returned them.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return canvases;
}

}  // namespace fm

// RectTransform: the Transform of a UI element. Besides the usual local placement it holds a
// layout rectangle relative to its parent's rectangle:
//
//   size     = parent size * (anchorMax - anchorMin) + sizeDelta
//   rect     = (-pivot * size, size), in the element's own local space
//   anchored = the pivot's offset from the anchor reference point, the point of the parent's
//              rectangle at anchorMin + (anchorMax - anchorMin) * pivot
//
// The local position is the one source of truth for where the element sits; anchoredPosition()
// is derived from it, so moving the transform in world space (SetPosition) moves the anchored
// position too. Changing a rectangle (size, anchors, pivot) keeps the anchored position of the
// element and of every element below it, as layouts expect when a parent is resized.
//
// Screen positions go through the canvas at the root of the element's tree (canvas.h): pixels,
// origin bottom-left, y up, as the input reports them.
#pragma once

#include <array>

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/gfx/rect.h"

namespace fm {

class Canvas;

/// The placement and layout rectangle of a UI element.
class RectTransform final : public Transform {
 public:
  RectTransform() = default;
  /// A copy keeps the local placement and the layout values; it has no parent or children.
  RectTransform(const RectTransform& other) = default;

  /// Lower-left anchor as a fraction of the parent's rectangle.
  Vector2 anchorMin() const { return anchorMin_; }
  /// Sets the lower-left anchor, keeping the anchored position.
  void SetAnchorMin(Vector2 value);
  /// Upper-right anchor as a fraction of the parent's rectangle.
  Vector2 anchorMax() const { return anchorMax_; }
  /// Sets the upper-right anchor, keeping the anchored position.
  void SetAnchorMax(Vector2 value);
  /// The point of the own rectangle the element turns and scales about, as a fraction of it.
  Vector2 pivot() const { return pivot_; }
  /// Sets the pivot, keeping the anchored position.
  void SetPivot(Vector2 value);
  /// Size beyond the span of the anchors (the whole size when both anchors meet).
  Vector2 sizeDelta() const { return sizeDelta_; }
  /// Sets the size beyond the span of the anchors.
  void SetSizeDelta(Vector2 value);
  /// Offset of the pivot from the anchor reference point.
  Vector2 anchoredPosition() const;
  /// Moves the pivot to `value` from the anchor reference point (local z unchanged).
  void SetAnchoredPosition(Vector2 value);
  /// Offset of the lower-left corner from the lower-left anchor.
  Vector2 offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
  /// Moves the lower-left corner, keeping the upper-right one.
  void SetOffsetMin(Vector2 value);
  /// Offset of the upper-right corner from the upper-right anchor.
  Vector2 offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vector2(1.0f) - pivot_); }
  /// Moves the upper-right corner, keeping the lower-left one.
  void SetOffsetMax(Vector2 value);
  /// Sets both anchors, the pivot, the anchored position and the size delta at once.
  void SetLayout(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta);

  /// The rectangle in the element's local space (its pivot at the origin).
  Rect rect() const;
  /// The four corners in world space: lower-left, upper-left, upper-right, lower-right.
  std::array<Vector3, 4> GetWorldCorners() const;

  /// The canvas at the root of this element's tree, or null outside any canvas.
  Canvas* rootCanvas() const;
  /// A world point in screen pixels, through the root canvas (xy of the world point outside one).
  Vector2 WorldToScreenPoint(Vector3 world) const;
  /// The pivot's position in screen pixels.
  Vector2 screenPosition() const { return WorldToScreenPoint(position()); }
  /// The smallest screen rectangle holding the four corners, in pixels.
  Rect screenRect() const;
  /// True when the screen point falls on the rectangle (exact for turned elements too).
  bool ContainsScreenPoint(Vector2 screen) const;

 private:
  // Rectangle of the parent in the parent's local space (empty at the origin without one).
  Rect ParentRect() const;
  Vector2 AnchorReference(const Rect& parentRect) const;
  // Records the anchored position of this element and every rect below it...
  void RememberAnchoredTree();
  // ...and puts each back after a rectangle changed, top-down.
  void RestoreAnchoredTree();
  template <class Change>
  void ChangeRect(Change change);

  Vector2 anchorMin_{0.5f};
  Vector2 anchorMax_{0.5f};
  Vector2 pivot_{0.5f};
  Vector2 sizeDelta_{100.0f};
  Vector2 remembered_{0.0f};  // anchored position kept across a rectangle change
};

}  // namespace fm

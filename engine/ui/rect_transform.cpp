/*
 * Works out layout rectangles from the parent's, converts between anchored and local positions,
 * and maps elements to and from the screen. No rectangle is stored: rect() climbs the parents on
 * each call, so a change to one element shifts the reference points of those below. That is why
 * the layout setters go through ChangeRect, which records anchored positions first and writes
 * matching local positions afterwards. Screen queries refresh the root canvas before using its
 * mapping.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace fm {

Rect RectTransform::ParentRect() const {
  const auto* parentRect = dynamic_cast<const RectTransform*>(parent());
  // With the empty rectangle, the size is sizeDelta alone and the anchored position equals the
  // local xy.
  return parentRect != nullptr ? parentRect->rect() : Rect{};
}

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
  // For a parent 200 wide with a centred pivot, min is -100: anchors 0 and 1 with pivot 0.5 give
  // 0, while both anchors at 1 give 100, the right edge.
  return parentRect.min() + parentRect.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

Vector2 RectTransform::anchoredPosition() const {
  return Vector2(localPosition()) - AnchorReference(ParentRect());
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
  const Vector2 local = AnchorReference(ParentRect()) + value;
  SetLocalPosition(Vector3(local, localPosition().z));
}

Rect RectTransform::rect() const {
  // A parent 200 wide, anchors 0.25 and 0.75 and a size delta of -20 give a width of 80, from -40
  // to 40 with a centred pivot.
  const Vector2 size = ParentRect().size() * (anchorMax_ - anchorMin_) + sizeDelta_;
  return Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::RememberAnchoredTree() {
  remembered_ = anchoredPosition();
  for (Transform* child : children()) {
    // Stopping at a plain Transform loses nothing: elements below it see an empty parent
    // rectangle, which this change cannot alter.
    if (auto* rectChild = dynamic_cast<RectTransform*>(child)) rectChild->RememberAnchoredTree();
  }
}

void RectTransform::RestoreAnchoredTree() {
  SetAnchoredPosition(remembered_);
  for (Transform* child : children()) {
    if (auto* rectChild = dynamic_cast<RectTransform*>(child)) rectChild->RestoreAnchoredTree();
  }
}

// Recording has to come first, since anchoredPosition() reads the rectangles that the change
// alters. When a centred parent grows from 100 to 200 wide, a child anchored 10 inside its right
// edge moves from local x 40 to 90.
template <class Change>
void RectTransform::ChangeRect(Change change) {
  RememberAnchoredTree();
  change();
  RestoreAnchoredTree();
}

void RectTransform::SetAnchorMin(Vector2 value) {
  ChangeRect([&] { anchorMin_ = value; });
}

void RectTransform::SetAnchorMax(Vector2 value) {
  ChangeRect([&] { anchorMax_ = value; });
}

void RectTransform::SetPivot(Vector2 value) {
  ChangeRect([&] { pivot_ = value; });
}

void RectTransform::SetSizeDelta(Vector2 value) {
  ChangeRect([&] { sizeDelta_ = value; });
}

void RectTransform::SetLayout(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition,
                              Vector2 sizeDelta) {
  ChangeRect([&] {
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    pivot_ = pivot;
    sizeDelta_ = sizeDelta;
    // Replaces the value just recorded, so the restore step puts this element at the new position
    // and the ones below at their old anchored positions.
    remembered_ = anchoredPosition;
  });
}

void RectTransform::SetOffsetMin(Vector2 value) {
  ChangeRect([&] {
    // The recorded position stands in for anchoredPosition() here. With pivot 0.5, size delta 100
    // and position 0, moving the corner from -50 to -30 gives offset 20, size delta 80 and
    // position 10, so the upper corner stays at 50.
    const Vector2 offset = value - (remembered_ - sizeDelta_ * pivot_);
    sizeDelta_ -= offset;
    remembered_ += offset * (Vector2(1.0f) - pivot_);
  });
}

void RectTransform::SetOffsetMax(Vector2 value) {
  ChangeRect([&] {
    // Mirrors SetOffsetMin: moving the corner from 50 to 70 in that example gives size delta 120
    // and position 10, and the lower corner stays at -50.
    const Vector2 offset = value - (remembered_ + sizeDelta_ * (Vector2(1.0f) - pivot_));
    sizeDelta_ += offset;
    remembered_ += offset * pivot_;
  });
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  const Rect r = rect();
  return {TransformPoint(Vector3(r.xMin(), r.yMin(), 0.0f)), TransformPoint(Vector3(r.xMin(), r.yMax(), 0.0f)),
          TransformPoint(Vector3(r.xMax(), r.yMax(), 0.0f)), TransformPoint(Vector3(r.xMax(), r.yMin(), 0.0f))};
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  for (const Transform* node = this; node != nullptr; node = node->parent()) {
    // Overwritten on the way up, so the outermost canvas wins over nested ones.
    if (auto* canvas = node->gameObject().GetComponent<Canvas>()) found = canvas;
  }
  return found;
}

Vector2 RectTransform::WorldToScreenPoint(Vector3 world) const {
  Canvas* canvas = rootCanvas();
  if (canvas == nullptr) return Vector2(world);
  canvas->Refresh();
  return canvas->WorldToScreenPoint(world);
}

Rect RectTransform::screenRect() const {
  const std::array<Vector3, 4> corners = GetWorldCorners();
  // On a turned element any corner can be the extreme one, so all four are compared: a square of
  // 100 pixels turned by 45 degrees needs a box about 141 wide.
  Vector2 lo = WorldToScreenPoint(corners[0]);
  Vector2 hi = lo;
  for (int i = 1; i < 4; ++i) {
    const Vector2 p = WorldToScreenPoint(corners[i]);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  // The point in the element's own space, through the canvas; exact for turned elements.
  Canvas* canvas = rootCanvas();
  // Without a canvas, pixels are taken as world xy, seen along z.
  Vector3 world(screen, 0.0f);
  Vector3 viewAxis(0.0f, 0.0f, 1.0f);
  if (canvas != nullptr) {
    canvas->Refresh();
    const RectTransform& root = canvas->rectTransform();
    world = root.TransformPoint(Vector3(canvas->ScreenToCanvasPoint(screen), 0.0f));
    viewAxis = root.TransformVector(viewAxis);
  }
  // Slide the point along the line of sight onto the element's plane.
  Vector3 local = InverseTransformPoint(world);
  const Vector3 axis = InverseTransformVector(viewAxis);
  // Brings local z to 0: point (10, 5, 4) with axis (0.5, 0, 1) becomes (8, 5, 0). An element seen
  // edge-on has axis.z 0 and skips the division.
  if (axis.z != 0.0f) local -= axis * (local.z / axis.z);
  const Rect r = rect();
  // All four edges count as inside.
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace fm

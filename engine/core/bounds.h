// Bounds: an axis-aligned box in 3D, given by its centre and half-size. Renderers and
// colliders report their world extent with it.
#pragma once

#include <algorithm>

#include "engine/core/math.h"

namespace fm {

/// Axis-aligned box: `center` and `extents` (half the size on each axis).
struct Bounds {
  Vector3 center{0.0f};
  Vector3 extents{0.0f};

  Bounds() = default;
  /// A box around `center` of the full size `size`.
  Bounds(Vector3 center, Vector3 size) : center(center), extents(size * 0.5f) {}

  /// Full size on each axis.
  Vector3 size() const { return extents * 2.0f; }
  /// Corner with the smallest coordinates.
  Vector3 min() const { return center - extents; }
  /// Corner with the largest coordinates.
  Vector3 max() const { return center + extents; }
  /// Sets the box from its two corners.
  void SetMinMax(Vector3 min, Vector3 max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
  }
  /// Grows the box to hold `point`.
  void Encapsulate(Vector3 point) { SetMinMax(glm::min(min(), point), glm::max(max(), point)); }
  /// Grows the box to hold `other`.
  void Encapsulate(const Bounds& other) {
    SetMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
  }
  /// True when `point` lies inside or on the box.
  bool Contains(Vector3 point) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
  }
  /// True when the two boxes overlap or touch.
  bool Intersects(const Bounds& other) const {
    const Vector3 lo = min(), hi = max(), otherLo = other.min(), otherHi = other.max();
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
           lo.z <= otherHi.z && hi.z >= otherLo.z;
  }
};

}  // namespace fm

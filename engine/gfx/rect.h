// Rect: an axis-aligned rectangle given by its lower-left corner and its size
// (pixel rectangles of sprites and cameras, layout rectangles of the UI).
#pragma once

#include "engine/core/math.h"

namespace fm {

/// Rectangle from (x, y) with the given width and height.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  /// Smallest x.
  float xMin() const { return x; }
  /// Smallest y.
  float yMin() const { return y; }
  /// Largest x.
  float xMax() const { return x + width; }
  /// Largest y.
  float yMax() const { return y + height; }
  /// Lower-left corner.
  Vector2 min() const { return Vector2(x, y); }
  /// Upper-right corner.
  Vector2 max() const { return Vector2(x + width, y + height); }
  /// Width and height.
  Vector2 size() const { return Vector2(width, height); }
  /// Centre point.
  Vector2 center() const { return Vector2(x + width * 0.5f, y + height * 0.5f); }
  /// True when `point` lies inside; the lower and left edges count, the upper and right do not.
  bool Contains(Vector2 point) const { return point.x >= x && point.x < xMax() && point.y >= y && point.y < yMax(); }

  bool operator==(const Rect&) const = default;
};

}  // namespace fm

// Utils: stateless geometry and chance helpers shared by the level logic, the
// renderers and the screens. Single precision throughout, except where noted.
#pragma once

#include <cmath>
#include <span>

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/gfx/sprite_renderer.h"

namespace fm {

/// Geometry and chance helpers.
class Utils {
 public:
  /// `p` turned about `anchor` by `radians`, counter-clockwise for positive angles (y up).
  static Vector2 rotateVector2(Vector2 p, Vector2 anchor, float radians);
  /// Even-odd test: true when `v` lies inside the polygon `p`. A vertex exactly at v's
  /// height counts as below it; an empty polygon contains nothing.
  static bool PolygonContainsPoint2(std::span<const Vector2> p, Vector2 v);
  /// Visits the points that stand for the closed outline `path`: each vertex in turn, and after
  /// it, along an edge longer than `minDistance`, RoundToInt(length / minDistance) points that cut
  /// the edge into equal parts (the edge's end comes in its own turn).
  template <typename Visit>
  static void ForEachOutlinePoint(std::span<const Vector2> path, float minDistance, Visit visit) {
    const std::size_t n = path.size();
    for (std::size_t i = 0; i < n; ++i) {
      const Vector2 p = path[i];
      const Vector2 v = path[(i + 1) % n] - p;
      visit(p);
      const float length = std::sqrt(v.x * v.x + v.y * v.y);
      if (!(length > minDistance)) continue;
      const int count = RoundToInt(length / minDistance);
      const Vector2 unit = v / length;
      const float part = length / static_cast<float>(count + 1);
      for (int j = 1; j <= count; ++j) visit(p + unit * part * static_cast<float>(j));
    }
  }
  /// True when `polygon` runs clockwise (y up); false for an empty or zero-area polygon.
  static bool IsClockwisePolygon(std::span<const Vector2> polygon);
  /// A chance of `percent` in 100: draws r from 0 to 99 with the engine's generator and
  /// answers r < percent (0 never succeeds, 100 always does).
  static bool probability(float percent);
  /// A new object "clone" under `parent` at local (0, 0, world z of `src`), unturned and at
  /// unit scale, with a sprite renderer that shares `src`'s material instance and copies
  /// its sprite, draw mode, tile mode, size and enabled state. Returns the new renderer.
  static SpriteRenderer& CreateSpriteClone(SpriteRenderer& src, Transform& parent);
};

}  // namespace fm

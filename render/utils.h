// Utils: stateless geometry and chance helpers shared by the level logic, the
// renderers and the screens. Single precision throughout, except where noted.
#pragma once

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

// LevelPose: where the level root stands in the world, and the change between world positions
// and level space (the space of the root collider's paths: the root's position subtracted, its
// turn undone, divided by its local x scale), computed as the game's checkpoints compute it.
#pragma once

#include <cmath>

#include "engine/core/math.h"

namespace fm::autoplay {

/// Turns `v` counter-clockwise by `degrees` about the origin.
inline Vector2 Rotated(Vector2 v, float degrees) {
  const float radians = degrees * kDeg2Rad;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

/// The level root's world pose: position, turn about z in degrees, local x scale.
struct LevelPose {
  Vector2 position{0.0f, 0.0f};  ///< World position of the root.
  float rotation = 0.0f;         ///< Degrees, counter-clockwise positive.
  float scale = 1.0f;            ///< Local x scale, used for both axes.

  /// Level-space point of a world point.
  Vector2 ToLevel(Vector2 world) const { return Rotated(world - position, -rotation) / scale; }
  /// World point of a level-space point.
  Vector2 ToWorld(Vector2 level) const { return position + Rotated(level * scale, rotation); }
  /// Level-space direction of a world direction.
  Vector2 DirectionToLevel(Vector2 world) const { return Rotated(world, -rotation); }
};

}  // namespace fm::autoplay

// Where a collider sits in the world: its object's position, turn about z and scale.
#pragma once

#include "engine/physics2d/bounds2d.h"

namespace fm {

/// World placement of a collider's object; scale is applied first, then the rotation, then
/// the translation.
struct Pose2D {
    Vector2 position{0.0f, 0.0f};  ///< World position of the object.
    float rotation = 0.0f;         ///< Degrees about z, counter-clockwise positive.
    Vector2 scale{1.0f, 1.0f};     ///< Scale along the object's own x and y axes.

    bool operator==(const Pose2D&) const = default;
};

}  // namespace fm

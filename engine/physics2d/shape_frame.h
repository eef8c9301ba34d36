// The frame in which collider geometry is tested: the world with the collider's translation
// and rotation undone but its scale kept. Moving from the world into this frame is a rigid
// motion, so distances measured here are world distances; the scale stays with the geometry
// (applied per vertex at query time), which keeps a turning maze free of any rebuild.
#pragma once

#include "engine/physics2d/pose2d.h"

namespace fm {

/// A collider's rigid placement (rotation and translation) with its scale kept apart.
struct ShapeFrame {
    Vector2 position{0.0f, 0.0f};  ///< World position of the frame's origin.
    float cos = 1.0f;              ///< Cosine of the rotation.
    float sin = 0.0f;              ///< Sine of the rotation.
    Vector2 scale{1.0f, 1.0f};     ///< Scale that the geometry carries in this frame.
    float uniformScale = 1.0f;     ///< |scale.x| when |scale.y| is the same, else 0.
    bool unitScale = true;         ///< Whether scale is exactly (1, 1): dividing by it is a no-op.

    /// The frame of a pose; quarter turns are exact.
    static ShapeFrame FromPose(const Pose2D& pose);

    /// Point q of this frame in the geometry's own (unscaled) space: q / scale, exactly.
    Vector2 Unscale(Vector2 q) const { return unitScale ? q : q / scale; }
    /// A world point expressed in this frame.
    Vector2 ToShape(Vector2 world) const {
        const Vector2 d = world - position;
        return {cos * d.x + sin * d.y, cos * d.y - sin * d.x};
    }
    /// A point of this frame expressed in the world.
    Vector2 ToWorld(Vector2 shape) const { return position + RotateToWorld(shape); }
    /// A direction of this frame expressed in the world.
    Vector2 RotateToWorld(Vector2 v) const { return {cos * v.x - sin * v.y, sin * v.x + cos * v.y}; }
    /// World bounds of a box given in this frame (tight for the box itself).
    Bounds2D BoxToWorld(const Bounds2D& box) const;
};

}  // namespace fm

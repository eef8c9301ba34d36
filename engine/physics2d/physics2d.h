// The game's entry point to 2D physics: static queries on the default world.
#pragma once

#include "engine/physics2d/physics_world2d.h"

namespace fm {

/// Static facade over the default physics world, the one every scene's colliders live in.
class Physics2D {
public:
    /// The default world; lives for the whole run. Inline: every collider query asks for it.
    static PhysicsWorld2D& defaultWorld() {
        static PhysicsWorld2D world;
        return world;
    }

    /// Colliders meeting the circle, in creation order; see PhysicsWorld2D::OverlapCircle.
    static int OverlapCircle(Vector2 point, float radius, const ContactFilter2D& filter,
                             std::span<ColliderId> results) {
        return defaultWorld().OverlapCircle(point, radius, filter, results);
    }
    /// Colliders holding the point, in creation order; see PhysicsWorld2D::OverlapPoint.
    static int OverlapPoint(Vector2 point, const ContactFilter2D& filter,
                            std::span<ColliderId> results) {
        return defaultWorld().OverlapPoint(point, filter, results);
    }
    /// Nearest point of a collider's solid area; the position itself when inside.
    static Vector2 ClosestPoint(Vector2 position, ColliderId collider) {
        return defaultWorld().ClosestPoint(collider, position);
    }
    /// Stages the poses of collider components that moved, then applies every staged pose of
    /// the default world (PhysicsWorld2D::SyncTransforms on it does the same).
    static void SyncTransforms() { defaultWorld().SyncTransforms(); }
};

}  // namespace fm

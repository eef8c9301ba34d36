// Axis-aligned boxes in the plane, the shape of every collider's world bounds.
#pragma once

#include <glm/vec2.hpp>

#include <algorithm>

namespace fm {

/// A 2D point or direction in world units.
using Vector2 = glm::vec2;

/// An axis-aligned box given by its corners; `min` <= `max` on both axes when not empty.
struct Bounds2D {
    Vector2 min{0.0f, 0.0f};  ///< Lower-left corner.
    Vector2 max{0.0f, 0.0f};  ///< Upper-right corner.

    /// The box with the given centre and half extents.
    static Bounds2D FromCenterExtents(Vector2 center, Vector2 extents) {
        return {center - extents, center + extents};
    }

    /// Centre of the box.
    Vector2 center() const { return (min + max) * 0.5f; }
    /// Width and height.
    Vector2 size() const { return max - min; }
    /// Half the size.
    Vector2 extents() const { return (max - min) * 0.5f; }

    /// Whether p lies in the closed box.
    bool Contains(Vector2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    /// Whether the two closed boxes share a point.
    bool Intersects(const Bounds2D& other) const {
        // Bitwise and: one branch instead of four poorly predicted ones in broadphase loops.
        return (min.x <= other.max.x) & (other.min.x <= max.x) & (min.y <= other.max.y) &
               (other.min.y <= max.y);
    }
    /// Grows the box to hold p.
    void Encapsulate(Vector2 p) {
        min = Vector2{std::min(min.x, p.x), std::min(min.y, p.y)};
        max = Vector2{std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    /// Grows the box to hold another box.
    void Encapsulate(const Bounds2D& other) {
        Encapsulate(other.min);
        Encapsulate(other.max);
    }

    bool operator==(const Bounds2D&) const = default;
};

}  // namespace fm

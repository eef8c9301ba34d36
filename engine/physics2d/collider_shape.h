// The geometry of one collider (circle, box or polygon) and its exact queries against world
// points and discs, given the collider's frame. No broadphase here: see PhysicsWorld2D.
#pragma once

#include "engine/physics2d/polygon_shape.h"
#include "engine/physics2d/shape_frame.h"

#include <cstdint>
#include <memory>

namespace fm {

/// Kind of collider geometry.
enum class ColliderType : std::uint8_t { Circle, Box, Polygon };

/// Local geometry of a collider with its narrow-phase queries.
class ColliderShape {
public:
    /// An empty circle at the origin (the state of a destroyed collider's slot).
    ColliderShape() = default;
    /// A circle of the radius around the offset; scaled by the larger of the two scale factors.
    static ColliderShape Circle(Vector2 offset, float radius);
    /// A box of the size centred on the offset.
    static ColliderShape Box(Vector2 offset, Vector2 size);
    /// A polygon from its paths, every point moved by the offset.
    static ColliderShape Polygon(std::span<const std::vector<Vector2>> paths, Vector2 offset);

    /// Kind of geometry.
    ColliderType type() const { return _type; }
    /// Centre of a circle or box, or the offset of a polygon's paths (local space).
    Vector2 offset() const { return _offset; }
    /// Radius of a circle (local, unscaled).
    float radius() const { return _radius; }
    /// Size of a box (local, unscaled).
    Vector2 size() const { return _size; }
    /// Polygon geometry; only for polygons.
    const PolygonShape& polygon() const;
    /// Polygon geometry for editing; only for polygons.
    PolygonShape& polygon();

    /// Sets the centre of a circle or box, or the offset of a polygon.
    void SetOffset(Vector2 offset);
    /// Sets a circle's radius (not negative).
    void SetRadius(float radius);
    /// Sets a box's size (not negative).
    void SetSize(Vector2 size);

    /// Whether the shape has any geometry to be found by queries.
    bool empty() const;
    /// World bounds in the given frame.
    Bounds2D Bounds(const ShapeFrame& frame) const;
    /// Whether the world point lies in the solid area.
    bool OverlapPoint(const ShapeFrame& frame, Vector2 point) const;
    /// Whether the solid area meets the closed disc. When it does and `closestPoint` is given,
    /// stores there what ClosestPoint(frame, center) answers.
    bool OverlapCircle(const ShapeFrame& frame, Vector2 center, float radius,
                       Vector2* closestPoint = nullptr) const {
        // Most discs the liquid asks about lie in open space or deep in a wall, where a
        // polygon's fine grid answers from one cell; inline, with no call.
        if (_type == ColliderType::Polygon) {
            const Vector2 q = frame.ToShape(center);
            const NearestEdgeGrid::Cell* cell = _polygon->NearCellAt(q, frame);
            if (cell != nullptr && PolygonShape::WithinClearance(*cell, radius, frame.uniformScale)) {
                if (cell->inside && closestPoint != nullptr) *closestPoint = center;
                return cell->inside;
            }
            return PolygonOverlapsCircle(frame, q, center, radius, closestPoint, cell);
        }
        return RoundOverlapsCircle(frame, center, radius, closestPoint);
    }
    /// Nearest point of the solid area to the world point: the point itself when it lies inside.
    Vector2 ClosestPoint(const ShapeFrame& frame, Vector2 point) const;

private:
    ColliderShape(ColliderType type, Vector2 offset) : _type(type), _offset(offset) {}
    // OverlapCircle past the fast path, for polygons (q: the centre in the shape frame) and for
    // circles and boxes.
    bool PolygonOverlapsCircle(const ShapeFrame& frame, Vector2 q, Vector2 center, float radius,
                               Vector2* closestPoint, const NearestEdgeGrid::Cell* cell) const;
    bool RoundOverlapsCircle(const ShapeFrame& frame, Vector2 center, float radius, Vector2* closestPoint) const;
    float ScaledRadius(Vector2 scale) const;
    Bounds2D ScaledBox(Vector2 scale) const;

    ColliderType _type = ColliderType::Circle;
    Vector2 _offset{0.0f, 0.0f};
    float _radius = 0.0f;
    Vector2 _size{0.0f, 0.0f};
    std::unique_ptr<PolygonShape> _polygon;
};

}  // namespace fm

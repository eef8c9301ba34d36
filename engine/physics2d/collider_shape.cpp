/*
 * Answers bounds, overlap and nearest-point queries for one circle, box or polygon. A world point
 * is first taken into the shape frame, which undoes position and rotation but not scale, so
 * offsets and sizes are scaled here before comparing; results go back through ToWorld. The factory
 * used picks the type, which decides the fields that count, and polygon work is handed to
 * PolygonShape along with the scale.
 */
#include "engine/physics2d/collider_shape.h"

#include <glm/common.hpp>

#include <cassert>
#include <cmath>

namespace fm {

ColliderShape ColliderShape::Circle(Vector2 offset, float radius) {
    ColliderShape shape(ColliderType::Circle, offset);
    shape.SetRadius(radius);
    return shape;
}

ColliderShape ColliderShape::Box(Vector2 offset, Vector2 size) {
    ColliderShape shape(ColliderType::Box, offset);
    shape.SetSize(size);
    return shape;
}

ColliderShape ColliderShape::Polygon(std::span<const std::vector<Vector2>> paths, Vector2 offset) {
    ColliderShape shape(ColliderType::Polygon, offset);
    // The polygon branches dereference _polygon without a check, so it must exist before the shape
    // leaves this factory.
    shape._polygon = std::make_unique<PolygonShape>();
    shape._polygon->SetOffset(offset);
    shape._polygon->SetPaths(paths);
    return shape;
}

const PolygonShape& ColliderShape::polygon() const {
    assert(_type == ColliderType::Polygon);
    return *_polygon;
}

PolygonShape& ColliderShape::polygon() {
    assert(_type == ColliderType::Polygon);
    return *_polygon;
}

void ColliderShape::SetOffset(Vector2 offset) {
    _offset = offset;
    if (_type == ColliderType::Polygon) _polygon->SetOffset(offset);
}

void ColliderShape::SetRadius(float radius) {
    assert(_type == ColliderType::Circle && radius >= 0.0f);
    _radius = radius;
}

void ColliderShape::SetSize(Vector2 size) {
    assert(_type == ColliderType::Box && size.x >= 0.0f && size.y >= 0.0f);
    _size = size;
}

// A circle of radius 0 or a box of size 0 does not count as empty: the closed disc tests can still
// hit it as a point.
bool ColliderShape::empty() const { return _type == ColliderType::Polygon && _polygon->empty(); }

float ColliderShape::ScaledRadius(Vector2 scale) const {
    // Absolute values keep a mirrored object's radius positive: radius 0.5 under scale (2, -3)
    // gives 1.5.
    return _radius * std::max(std::abs(scale.x), std::abs(scale.y));
}

Bounds2D ColliderShape::ScaledBox(Vector2 scale) const {
    // Only the extents drop the sign of the scale; the centre keeps it, so mirroring moves the
    // offset across the origin. Offset (1, 0) and size (2, 2) under scale (-2, 1) give centre (-2,
    // 0) and half extents (2, 1).
    const Vector2 half = _size * 0.5f * Vector2{std::abs(scale.x), std::abs(scale.y)};
    return Bounds2D::FromCenterExtents(_offset * scale, half);
}

Bounds2D ColliderShape::Bounds(const ShapeFrame& frame) const {
    switch (_type) {
        case ColliderType::Circle: {
            const float r = ScaledRadius(frame.scale);
            return Bounds2D::FromCenterExtents(frame.ToWorld(_offset * frame.scale), {r, r});
        }
        case ColliderType::Box:
            return frame.BoxToWorld(ScaledBox(frame.scale));
        case ColliderType::Polygon: {
            // RotatedBounds is given the turn and scale but no position, so the position is added
            // afterwards.
            const Bounds2D box = _polygon->RotatedBounds(frame.cos, frame.sin, frame.scale);
            return {box.min + frame.position, box.max + frame.position};
        }
    }
    return {};
}

bool ColliderShape::OverlapPoint(const ShapeFrame& frame, Vector2 point) const {
    const Vector2 q = frame.ToShape(point);
    switch (_type) {
        case ColliderType::Circle: {
            const Vector2 d = q - _offset * frame.scale;
            const float r = ScaledRadius(frame.scale);
            // Comparing squares avoids a root, and <= counts the rim as solid.
            return glm::dot(d, d) <= r * r;
        }
        case ColliderType::Box:
            return ScaledBox(frame.scale).Contains(q);
        case ColliderType::Polygon:
            return _polygon->Contains(q, frame.scale);
    }
    return false;
}

bool ColliderShape::PolygonOverlapsCircle(const ShapeFrame& frame, Vector2 q, Vector2 center, float radius,
                                          Vector2* closestPoint, const NearestEdgeGrid::Cell* cell) const {
    PolygonShape::DiscCenter found;
    const bool overlaps = _polygon->OverlapsDisc(q, radius, frame.scale, closestPoint ? &found : nullptr, cell);
    // A centre inside the area is answered as given, with no rounding from a trip through the
    // frame. On a miss the output is left untouched.
    if (overlaps && closestPoint != nullptr) *closestPoint = found.inside ? center : frame.ToWorld(found.boundaryPoint);
    return overlaps;
}

bool ColliderShape::RoundOverlapsCircle(const ShapeFrame& frame, Vector2 center, float radius,
                                        Vector2* closestPoint) const {
    const Vector2 q = frame.ToShape(center);
    bool overlaps = false;
    switch (_type) {
        case ColliderType::Circle: {
            const Vector2 d = q - _offset * frame.scale;
            // Two discs meet when their centres are no further apart than the sum of the radii: 1
            // and 0.5 still touch at 1.5.
            const float reach = ScaledRadius(frame.scale) + radius;
            overlaps = glm::dot(d, d) <= reach * reach;
            break;
        }
        case ColliderType::Box: {
            const Bounds2D box = ScaledBox(frame.scale);
            // Clamping gives the nearest point of the box, so d is zero for a centre inside. For a
            // box from -1 to 1 and q = (3, 0), d is (2, 0) and a radius of 2 just touches.
            const Vector2 d = q - glm::clamp(q, box.min, box.max);
            overlaps = glm::dot(d, d) <= radius * radius;
            break;
        }
        case ColliderType::Polygon:
            return PolygonOverlapsCircle(frame, q, center, radius, closestPoint, _polygon->NearCellAt(q, frame));
    }
    if (overlaps && closestPoint != nullptr) *closestPoint = ClosestPoint(frame, center);
    return overlaps;
}

Vector2 ColliderShape::ClosestPoint(const ShapeFrame& frame, Vector2 point) const {
    const Vector2 q = frame.ToShape(point);
    switch (_type) {
        case ColliderType::Circle: {
            const Vector2 center = _offset * frame.scale;
            const Vector2 d = q - center;
            const float r = ScaledRadius(frame.scale);
            const float distSq = glm::dot(d, d);
            // Returning here also guards the division below: past this line distSq is greater than
            // zero.
            if (distSq <= r * r) return point;
            // Shortens d to length r. With r = 2 and d = (6, 8), distSq is 100, the factor 0.2 and
            // the result (1.2, 1.6) from the centre.
            return frame.ToWorld(center + d * (r / std::sqrt(distSq)));
        }
        case ColliderType::Box: {
            const Bounds2D box = ScaledBox(frame.scale);
            if (box.Contains(q)) return point;
            return frame.ToWorld(glm::clamp(q, box.min, box.max));
        }
        case ColliderType::Polygon:
            // A shape without geometry has no nearest point; answer the point itself.
            if (_polygon->empty() || _polygon->Contains(q, frame.scale)) return point;
            return frame.ToWorld(_polygon->ClosestBoundaryPoint(q, frame.scale));
    }
    return point;
}

}  // namespace fm

#include "engine/physics2d/polygon_shape.h"

#include "engine/physics2d/convex_hull.h"

#include <cassert>
#include <cmath>
#include <limits>

namespace fm {

namespace {

// Below this scale on either axis the polygon is flat: it has no area and queries fall back to
// testing every edge, since the grid cannot be addressed through a division by the scale.
constexpr float kMinScale = 1e-6f;

bool IsFlat(Vector2 scale) { return std::abs(scale.x) < kMinScale || std::abs(scale.y) < kMinScale; }

}  // namespace

void PolygonShape::SetPaths(std::span<const std::vector<Vector2>> paths) {
    _paths.assign(paths.begin(), paths.end());
    Rebuild();
}

void PolygonShape::SetPathCount(int count) {
    assert(count >= 0);
    _paths.resize(static_cast<std::size_t>(count));
    Rebuild();
}

void PolygonShape::SetPath(int index, std::span<const Vector2> points) {
    assert(index >= 0 && index < pathCount());
    _paths[static_cast<std::size_t>(index)].assign(points.begin(), points.end());
    Rebuild();
}

void PolygonShape::SetOffset(Vector2 offset) {
    _offset = offset;
    Rebuild();
}

std::span<const Vector2> PolygonShape::GetPath(int index) const {
    assert(index >= 0 && index < pathCount());
    return _paths[static_cast<std::size_t>(index)];
}

void PolygonShape::Rebuild() {
    std::vector<Segment2D> edges;
    std::vector<Vector2> vertices;
    for (const std::vector<Vector2>& path : _paths) {
        if (path.size() < 3) continue;
        for (std::size_t i = 0; i < path.size(); ++i) {
            const Vector2 a = path[i] + _offset;
            edges.push_back({a, path[(i + 1) % path.size()] + _offset});
            vertices.push_back(a);
        }
    }
    _grid.Build(edges);
    _hull = ConvexHull(vertices);
}

bool PolygonShape::Contains(Vector2 q, Vector2 scale) const {
    return !IsFlat(scale) && _grid.Contains(q / scale);
}

bool PolygonShape::OverlapsDisc(Vector2 q, float radius, Vector2 scale) const {
    if (_grid.empty()) return false;
    const float radiusSq = radius * radius;
    if (IsFlat(scale)) {
        for (const Segment2D& e : _grid.edges()) {
            if (IsWithinOfSegment(e.a * scale, e.b * scale, q, radiusSq)) return true;
        }
        return false;
    }
    const Vector2 local = q / scale;
    const Vector2 reach{radius / std::abs(scale.x), radius / std::abs(scale.y)};
    const int c0 = std::max(_grid.ColumnOf(local.x - reach.x), 0);
    const int c1 = std::min(_grid.ColumnOf(local.x + reach.x), _grid.columns() - 1);
    const int r0 = std::max(_grid.RowOf(local.y - reach.y), 0);
    const int r1 = std::min(_grid.RowOf(local.y + reach.y), _grid.rows() - 1);
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            for (const Segment2D& e : _grid.CellEdges(c, r)) {
                if (IsWithinOfSegment(e.a * scale, e.b * scale, q, radiusSq)) return true;
            }
        }
    }
    return _grid.Contains(local);
}

Vector2 PolygonShape::ClosestBoundaryPointBruteForce(Vector2 q, Vector2 scale) const {
    Vector2 best = q;
    float bestSq = std::numeric_limits<float>::infinity();
    for (const Segment2D& e : _grid.edges()) {
        const Vector2 c = ClosestPointOnSegment(e.a * scale, e.b * scale, q);
        const Vector2 d = q - c;
        const float distSq = glm::dot(d, d);
        if (distSq < bestSq) {
            bestSq = distSq;
            best = c;
        }
    }
    return best;
}

Vector2 PolygonShape::ClosestBoundaryPoint(Vector2 q, Vector2 scale) const {
    assert(!_grid.empty());
    if (IsFlat(scale)) return ClosestBoundaryPointBruteForce(q, scale);

    const Vector2 absScale{std::abs(scale.x), std::abs(scale.y)};
    const Vector2 local = q / scale;
    const int columns = _grid.columns();
    const int rows = _grid.rows();
    const int column = _grid.ColumnOf(local.x);
    const int row = _grid.RowOf(local.y);

    Vector2 best = q;
    float bestSq = std::numeric_limits<float>::infinity();
    const auto visitCell = [&](int c, int r) {
        // Distance from q to the scaled cell box: skip cells that cannot beat the best.
        const Bounds2D box = _grid.CellBounds(c, r);
        const float dx = std::max({0.0f, box.min.x - local.x, local.x - box.max.x}) * absScale.x;
        const float dy = std::max({0.0f, box.min.y - local.y, local.y - box.max.y}) * absScale.y;
        if (dx * dx + dy * dy >= bestSq) return;
        for (const Segment2D& e : _grid.CellEdges(c, r)) {
            const Vector2 a = e.a * scale;
            const Vector2 ab = e.b * scale - a;
            const Vector2 ap = q - a;
            const float lengthSq = std::max(glm::dot(ab, ab), std::numeric_limits<float>::min());
            const float t = std::clamp(glm::dot(ap, ab) / lengthSq, 0.0f, 1.0f);
            const Vector2 d = ap - ab * t;
            const float distSq = glm::dot(d, d);
            if (distSq < bestSq) {
                bestSq = distSq;
                best = a + ab * t;
            }
        }
    };

    // First the point's own cell, then, while nothing is found, the rings of cells around it
    // (Chebyshev distance k); the point may lie outside the grid, so rings start where the
    // grid does.
    const int gapX = std::max({0, -column, column - (columns - 1)});
    const int gapY = std::max({0, -row, row - (rows - 1)});
    const int lastRing = std::max({column, columns - 1 - column, row, rows - 1 - row});
    int ring = std::max(gapX, gapY);
    if (ring == 0) {
        visitCell(column, row);
        if (bestSq == std::numeric_limits<float>::infinity()) ++ring;
    }
    for (; ring > 0 && ring <= lastRing; ++ring) {
        const int r0 = std::max(row - ring, 0);
        const int r1 = std::min(row + ring, rows - 1);
        const int c0 = std::max(column - ring, 0);
        const int c1 = std::min(column + ring, columns - 1);
        for (int r = r0; r <= r1; ++r) {
            if (r == row - ring || r == row + ring) {
                for (int c = c0; c <= c1; ++c) visitCell(c, r);
            } else {
                if (column - ring >= c0 && column - ring <= c1) visitCell(column - ring, r);
                if (column + ring >= c0 && column + ring <= c1) visitCell(column + ring, r);
            }
        }
        if (bestSq < std::numeric_limits<float>::infinity()) break;
    }
    // Then every cell not yet visited that meets the box around the disc of the best distance.
    const float reach = std::sqrt(bestSq);
    const int c0 = std::max(_grid.ColumnOf(local.x - reach / absScale.x), 0);
    const int c1 = std::min(_grid.ColumnOf(local.x + reach / absScale.x), columns - 1);
    const int r0 = std::max(_grid.RowOf(local.y - reach / absScale.y), 0);
    const int r1 = std::min(_grid.RowOf(local.y + reach / absScale.y), rows - 1);
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            if (std::max(std::abs(c - column), std::abs(r - row)) > ring) visitCell(c, r);
        }
    }
    return best;
}

Bounds2D PolygonShape::RotatedBounds(float cos, float sin, Vector2 scale) const {
    if (_hull.empty()) return {};
    const auto place = [&](Vector2 local) {
        const Vector2 s = local * scale;
        return Vector2{cos * s.x - sin * s.y, sin * s.x + cos * s.y};
    };
    Bounds2D box{place(_hull[0]), place(_hull[0])};
    for (const Vector2& v : _hull) box.Encapsulate(place(v));
    return box;
}

}  // namespace fm

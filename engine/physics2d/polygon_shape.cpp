#include "engine/physics2d/polygon_shape.h"

#include "engine/physics2d/convex_hull.h"

#include <glm/common.hpp>

#include <cassert>
#include <cmath>
#include <limits>

namespace fm {

namespace {

constexpr float kMinScale = PolygonShape::kMinScale;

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
    _near.Build(_grid);
    _hull = ConvexHull(vertices);
}

bool PolygonShape::Contains(Vector2 q, Vector2 scale) const {
    return !IsFlat(scale) && _grid.Contains(q / scale);
}

namespace {

// Nearest edge found so far by a scan of edges in the scaled frame.
struct NearestEdge {
    float distanceSq = std::numeric_limits<float>::infinity();
    const Segment2D* edge = nullptr;

    bool found() const { return edge != nullptr; }
};

// Parameter along the edge (scaled by `scale`) of its point nearest to q, and the squared
// distance to that point. Written without branches (min and max, no clamp): cells hold few
// edges in no useful order, so branches here would mostly be mispredicted.
struct EdgeDistance {
    float t;
    float distanceSq;
};

// The EdgeDistance from q of a segment prepared in the frame of q.
inline EdgeDistance DistanceToPrepared(const PreparedSegment& s, Vector2 q) {
    const float aqx = q.x - s.ax;
    const float aqy = q.y - s.ay;
    const float t = std::min(std::max((aqx * s.abx + aqy * s.aby) / s.lengthSq, 0.0f), 1.0f);
    const float dx = aqx - s.abx * t;
    const float dy = aqy - s.aby * t;
    return {t, dx * dx + dy * dy};
}

// The EdgeDistance from q of the edge scaled by `scale`.
inline EdgeDistance DistanceToScaledEdge(const Segment2D& e, Vector2 scale, Vector2 q) {
    return DistanceToPrepared(PrepareSegment(e.a.x * scale.x, e.a.y * scale.y, e.b.x * scale.x, e.b.y * scale.y), q);
}

// Keeps in `nearest` the nearest of the edges and the one it held.
void ScanEdges(std::span<const Segment2D> edges, Vector2 scale, Vector2 q, NearestEdge& nearest) {
    float bestSq = nearest.distanceSq;  // kept in registers: the edges could alias `nearest`
    const Segment2D* best = nearest.edge;
    for (const Segment2D& e : edges) {
        const float distanceSq = DistanceToScaledEdge(e, scale, q).distanceSq;
        const bool better = distanceSq < bestSq;
        best = better ? &e : best;
        bestSq = better ? distanceSq : bestSq;
    }
    nearest = {bestSq, best};
}

// Point of the scaled edge nearest to q. Ends are returned exactly, so that two edges meeting
// at the nearest vertex give the same point whichever of them a search settles on.
Vector2 PointOn(const Segment2D& e, Vector2 scale, Vector2 q) {
    const float t = DistanceToScaledEdge(e, scale, q).t;
    const Vector2 a = e.a * scale;
    const Vector2 b = e.b * scale;
    return t >= 1.0f ? b : a + (b - a) * t;
}

// Keeps in `nearest` the nearest of a cell's candidates, and in `tied` whether another candidate
// lies exactly as near (then the scan of all edges decides, for its order settles ties).
// `distance` gives a candidate's EdgeDistance from q.
template <class Distance>
void ScanCandidatesWith(std::span<const NearestEdgeGrid::Candidate> candidates, std::span<const Segment2D> edges,
                        Distance distance, NearestEdge& nearest, bool& tied) {
    float bestSq = std::numeric_limits<float>::infinity();
    constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t best = kNone;  // stays so when no distance is below infinity (not a number)
    bool tie = false;
    for (const NearestEdgeGrid::Candidate& c : candidates) {
        const float distanceSq = distance(c).distanceSq;
        const bool better = distanceSq < bestSq;
        tie = better ? false : (tie | (distanceSq == bestSq));
        best = better ? c.edge : best;
        bestSq = better ? distanceSq : bestSq;
    }
    nearest = {bestSq, best == kNone ? nullptr : &edges[best]};
    tied = tie;
}

void ScanCandidates(std::span<const NearestEdgeGrid::Candidate> candidates, std::span<const Segment2D> edges,
                    Vector2 scale, Vector2 q, NearestEdge& nearest, bool& tied) {
    // Most levels are drawn at their own size: their candidates come prepared.
    if (scale == Vector2{1.0f, 1.0f}) {
        ScanCandidatesWith(
            candidates, edges, [q](const NearestEdgeGrid::Candidate& c) { return DistanceToPrepared(c.segment, q); },
            nearest, tied);
    } else {
        ScanCandidatesWith(
            candidates, edges,
            [&edges, scale, q](const NearestEdgeGrid::Candidate& c) {
                return DistanceToScaledEdge(edges[c.edge], scale, q);
            },
            nearest, tied);
    }
}

// The point's own cell, then the rings of cells around it (Chebyshev distance k) until an edge
// turns up; the point may lie outside the grid, so rings start where the grid does.
void FindSomeNearbyEdge(const EdgeGrid& grid, int column, int row, Vector2 scale, Vector2 q,
                        NearestEdge& nearest) {
    const int columns = grid.columns();
    const int rows = grid.rows();
    const int gapX = std::max({0, -column, column - (columns - 1)});
    const int gapY = std::max({0, -row, row - (rows - 1)});
    const int lastRing = std::max({column, columns - 1 - column, row, rows - 1 - row});
    for (int ring = std::max(gapX, gapY); ring <= lastRing && !nearest.found(); ++ring) {
        const int r0 = std::max(row - ring, 0);
        const int r1 = std::min(row + ring, rows - 1);
        const int c0 = std::max(column - ring, 0);
        const int c1 = std::min(column + ring, columns - 1);
        for (int r = r0; r <= r1; ++r) {
            if (r == row - ring || r == row + ring) {
                if (c0 <= c1) ScanEdges(grid.RowEdges(r, c0, c1), scale, q, nearest);
            } else {
                if (column - ring >= c0 && column - ring <= c1) {
                    ScanEdges(grid.CellEdges(column - ring, r), scale, q, nearest);
                }
                if (ring > 0 && column + ring >= c0 && column + ring <= c1) {
                    ScanEdges(grid.CellEdges(column + ring, r), scale, q, nearest);
                }
            }
        }
    }
}

// Every edge that meets the box of half-size `reach` (scaled frame) around the local point.
void ScanBox(const EdgeGrid& grid, Vector2 local, float reach, Vector2 scale, Vector2 q,
             NearestEdge& nearest) {
    const Vector2 localReach = reach / glm::abs(scale);
    const int c0 = std::max(grid.ColumnOf(local.x - localReach.x), 0);
    const int c1 = std::min(grid.ColumnOf(local.x + localReach.x), grid.columns() - 1);
    const int r0 = std::max(grid.RowOf(local.y - localReach.y), 0);
    const int r1 = std::min(grid.RowOf(local.y + localReach.y), grid.rows() - 1);
    for (int r = r0; c0 <= c1 && r <= r1; ++r) ScanEdges(grid.RowEdges(r, c0, c1), scale, q, nearest);
}

}  // namespace

bool PolygonShape::OverlapsDisc(Vector2 q, float radius, Vector2 scale, DiscCenter* center,
                                const NearestEdgeGrid::Cell* cell) const {
    if (_grid.empty()) return false;
    NearestEdge nearest;
    bool inside = false;
    if (IsFlat(scale)) {
        ScanEdges(_grid.edges(), scale, q, nearest);
    } else {
        // Every edge within the radius meets the box around the disc, and the nearest of them
        // is the nearest of all. In open space no edge comes near that box at all.
        // Unit scales are the rule; dividing by them changes nothing.
        const Vector2 local = scale == Vector2{1.0f, 1.0f} ? q : q / scale;
        if (cell != nullptr) {
            // Near the walls: the nearest edge is one of the cell's candidates, unless another
            // lies exactly as near (the scan below settles such ties in its own order).
            if (cell->clearance * std::abs(scale.x) > radius) {
                if (cell->inside && center != nullptr) center->inside = true;
                return cell->inside;
            }
            bool tied = false;
            if (cell->listed) ScanCandidates(_near.Candidates(*cell), _grid.edges(), scale, q, nearest, tied);
            const bool near = nearest.found() && nearest.distanceSq <= radius * radius;
            if (cell->listed && !(near && tied)) {
                if (near && center == nullptr) return true;
                inside = cell->clearance > 0.0f ? cell->inside : _grid.Contains(local);
                if (inside) {
                    if (center != nullptr) center->inside = true;
                    return true;
                }
                if (!near) return false;
                if (center != nullptr) *center = {false, PointOn(*nearest.edge, scale, q)};
                return true;
            }
            nearest = {};
        }
        switch (_grid.StatusOfOpenBox(local, radius / glm::abs(scale))) {
            case EdgeGrid::OpenBox::Outside:
                return false;
            case EdgeGrid::OpenBox::Inside:
                if (center != nullptr) center->inside = true;
                return true;
            case EdgeGrid::OpenBox::NearEdges:
                break;
        }
        ScanBox(_grid, local, radius, scale, q, nearest);
        const bool near = nearest.found() && nearest.distanceSq <= radius * radius;
        if (near && center == nullptr) return true;
        inside = _grid.Contains(local);
    }
    if (inside) {
        if (center != nullptr) center->inside = true;
        return true;
    }
    if (!nearest.found() || nearest.distanceSq > radius * radius) return false;
    if (center != nullptr) *center = {false, PointOn(*nearest.edge, scale, q)};
    return true;
}

Vector2 PolygonShape::ClosestBoundaryPoint(Vector2 q, Vector2 scale) const {
    assert(!_grid.empty());
    NearestEdge nearest;
    if (IsFlat(scale)) {
        ScanEdges(_grid.edges(), scale, q, nearest);
    } else {
        const Vector2 local = q / scale;
        if (const NearestEdgeGrid::Cell* cell = NearCellAt(q, scale); cell != nullptr && cell->listed) {
            bool tied = false;
            ScanCandidates(_near.Candidates(*cell), _grid.edges(), scale, q, nearest, tied);
            if (!tied) return PointOn(*nearest.edge, scale, q);
            nearest = {};
        }
        FindSomeNearbyEdge(_grid, _grid.ColumnOf(local.x), _grid.RowOf(local.y), scale, q, nearest);
        // Every edge nearer than the one found meets the box around the disc through it.
        ScanBox(_grid, local, std::sqrt(nearest.distanceSq), scale, q, nearest);
    }
    if (!nearest.found()) return q;  // only a point that is not a number finds nothing
    return PointOn(*nearest.edge, scale, q);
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

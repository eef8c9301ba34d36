// Geometry of a polygon collider: any number of closed paths filled even-odd (path 0 the
// outline, later paths the holes and islands), with an edge grid for fast queries.
//
// Paths are kept as authored, in the object's local space. The grid is built once per change
// of the paths or the offset, in local space; the object's scale is applied per edge at query
// time, so neither turning nor scaling the object rebuilds anything. A finer grid of nearest-edge
// candidates answers the many small discs close to the walls (uniform scales only: a squashed
// frame changes which edge is nearest); every other query scans the edge grid.
#pragma once

#include "engine/physics2d/edge_grid.h"
#include "engine/physics2d/nearest_edge_grid.h"
#include "engine/physics2d/shape_frame.h"

#include <cmath>
#include <span>
#include <vector>

namespace fm {

/// Paths, offset and query structures of one polygon collider.
class PolygonShape {
public:
    /// Replaces every path; paths of fewer than three points keep their place but add no area.
    void SetPaths(std::span<const std::vector<Vector2>> paths);
    /// Sets the number of paths, dropping paths past the count or adding empty ones.
    void SetPathCount(int count);
    /// Replaces one path; index must be below `pathCount()`.
    void SetPath(int index, std::span<const Vector2> points);
    /// Moves every path by the offset (local space).
    void SetOffset(Vector2 offset);

    /// Number of paths.
    int pathCount() const { return static_cast<int>(_paths.size()); }
    /// Points of one path in local space, without the offset; index must be below `pathCount()`.
    std::span<const Vector2> GetPath(int index) const;
    /// Offset added to every path point.
    Vector2 offset() const { return _offset; }
    /// Number of boundary edges (closed paths of three or more points, zero-length edges dropped).
    int edgeCount() const { return static_cast<int>(_grid.edges().size()); }
    /// Whether the polygon has no boundary at all.
    bool empty() const { return _grid.empty(); }

    /// Even-odd containment of a point in local space (offset included, scale not).
    bool ContainsLocal(Vector2 local) const { return _grid.Contains(local); }

    /// The fine-grid cell of q (scaled frame) for a uniform scale that is not flat; null for
    /// other scales, off the grid, or for a point that is not a number.
    const NearestEdgeGrid::Cell* NearCellAt(Vector2 q, Vector2 scale) const {
        const float uniform = std::abs(scale.x);
        return uniform >= kMinScale && uniform == std::abs(scale.y) ? _near.CellAt(q / scale) : nullptr;
    }
    /// The same, for a frame (which knows its uniform scale).
    const NearestEdgeGrid::Cell* NearCellAt(Vector2 q, const ShapeFrame& frame) const {
        return frame.uniformScale >= kMinScale ? _near.CellAt(frame.Unscale(q)) : nullptr;
    }
    /// Whether a disc of the radius around q (in q's NearCellAt cell, frame scaled uniformly by
    /// `uniformScale`) stays within the cell's clearance: then it meets no edge, and q's status
    /// is cell.inside. The clearance carries the margin for rounding.
    static bool WithinClearance(const NearestEdgeGrid::Cell& cell, float radius, float uniformScale) {
        return cell.clearance * uniformScale > radius;
    }

    /// Below this scale on either axis the polygon is flat: it has no area and queries fall back
    /// to testing every edge, since the grid cannot be addressed through a division by the scale.
    static constexpr float kMinScale = 1e-6f;

    /// Nearest-point answer for a disc's centre, found by a disc test on the way.
    struct DiscCenter {
        bool inside = false;            ///< The centre lies in the solid area.
        Vector2 boundaryPoint{0, 0};    ///< Else: ClosestBoundaryPoint of the centre.
    };
    /// Whether the solid area, scaled by `scale`, meets the closed disc of the radius around q
    /// (both in the scaled frame). When it does and `center` is given, fills it in.
    bool OverlapsDisc(Vector2 q, float radius, Vector2 scale, DiscCenter* center = nullptr) const {
        return OverlapsDisc(q, radius, scale, center, NearCellAt(q, scale));
    }
    /// The same, given q's NearCellAt cell (or null).
    bool OverlapsDisc(Vector2 q, float radius, Vector2 scale, DiscCenter* center, const NearestEdgeGrid::Cell* cell) const;
    /// Whether q (scaled frame) lies in the solid area scaled by `scale`.
    bool Contains(Vector2 q, Vector2 scale) const;
    /// Nearest boundary point to q in the scaled frame; the polygon must not be empty.
    Vector2 ClosestBoundaryPoint(Vector2 q, Vector2 scale) const;
    /// Box of the scaled and rotated polygon relative to its frame origin.
    Bounds2D RotatedBounds(float cos, float sin, Vector2 scale) const;

private:
    void Rebuild();

    std::vector<std::vector<Vector2>> _paths;
    Vector2 _offset{0.0f, 0.0f};
    EdgeGrid _grid;
    NearestEdgeGrid _near;  // for uniformly scaled queries close to the walls
    std::vector<Vector2> _hull;  // local, offset included
};

}  // namespace fm

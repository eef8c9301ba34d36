// A uniform grid over a polygon's edges, in the polygon's local space.
//
// Each cell keeps its own copy of every edge that touches it (padded slightly, so that rounding
// never loses an edge), and the even-odd status of a reference point at its centre. A point's
// containment then needs only the edges of its own cell: walk from the cell's reference point
// horizontally to the point's column, then vertically to the point, and flip the known status
// once per edge crossed. Nearest-edge searches read the cells ring by ring.
#pragma once

#include "engine/physics2d/segment2d.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <span>
#include <vector>

namespace fm {

/// Edges of one polygon sorted into square cells, with per-cell even-odd reference status.
class EdgeGrid {
public:
    /// Rebuilds the grid over the given edges; degenerate (zero-length) edges are dropped.
    void Build(std::span<const Segment2D> edges);

    /// Whether the grid holds no edges.
    bool empty() const { return _edges.empty(); }
    /// The edges the grid was built from, without duplicates.
    std::span<const Segment2D> edges() const { return _edges; }
    /// Bounding box of all edges.
    const Bounds2D& bounds() const { return _bounds; }

    /// Even-odd containment of a local point (see segment2d.h for points on the boundary).
    bool Contains(Vector2 p) const;

    /// Side of a square cell.
    float cellSize() const { return _cellSize; }
    /// Number of cell columns.
    int columns() const { return _columns; }
    /// Number of cell rows.
    int rows() const { return _rows; }
    /// Column that x falls in, not clamped to the grid (clamped to a safe integer range).
    int ColumnOf(float x) const { return CellIndexOf(x - _origin.x); }
    /// Row that y falls in, not clamped to the grid.
    int RowOf(float y) const { return CellIndexOf(y - _origin.y); }
    /// Local box of a cell.
    Bounds2D CellBounds(int column, int row) const {
        const Vector2 min{_origin.x + static_cast<float>(column) * _cellSize,
                          _origin.y + static_cast<float>(row) * _cellSize};
        return {min, min + Vector2{_cellSize, _cellSize}};
    }
    /// Edges touching a cell; column and row must lie in the grid.
    std::span<const Segment2D> CellEdges(int column, int row) const {
        assert(column >= 0 && column < _columns && row >= 0 && row < _rows);
        const auto cell = static_cast<std::size_t>(row * _columns + column);
        return {_cellEdges.data() + _cellStart[cell], _cellEdges.data() + _cellStart[cell + 1]};
    }

    /// Edges touching the cells of one row from column c0 to c1, which lie together in
    /// memory; an edge crossing several of these cells appears once for each.
    std::span<const Segment2D> RowEdges(int row, int c0, int c1) const {
        assert(row >= 0 && row < _rows && c0 >= 0 && c0 <= c1 && c1 < _columns);
        const auto first = static_cast<std::size_t>(row * _columns);
        return {_cellEdges.data() + _cellStart[first + static_cast<std::size_t>(c0)],
                _cellEdges.data() + _cellStart[first + static_cast<std::size_t>(c1) + 1]};
    }

private:
    // Cell indices are computed in a clamped range so that far-away points cannot overflow.
    static constexpr float kMaxCellOffset = 1 << 24;

    int CellIndexOf(float offset) const {
        // max(lo, min(x, hi)) rather than clamp: a coordinate that is not a number lands on lo.
        const float cells = std::max(-kMaxCellOffset, std::min(offset * _inverseCellSize, kMaxCellOffset));
        const int truncated = static_cast<int>(cells);
        return truncated - (cells < static_cast<float>(truncated) ? 1 : 0);  // floor
    }
    void SortEdgesIntoCells();
    void ComputeReferenceStatus();

    std::vector<Segment2D> _edges;
    Bounds2D _bounds;
    Vector2 _origin{0.0f, 0.0f};
    float _cellSize = 1.0f;
    float _inverseCellSize = 1.0f;
    int _columns = 0;
    int _rows = 0;
    std::vector<std::uint32_t> _cellStart;  // columns * rows + 1 offsets into _cellEdges
    std::vector<Segment2D> _cellEdges;      // cell by cell, row-major
    std::vector<float> _referenceX;         // per column: x of the cells' reference points
    std::vector<float> _referenceY;         // per row: y of the cells' reference points
    std::vector<std::uint8_t> _referenceInside;  // per cell: status of its reference point
};

}  // namespace fm

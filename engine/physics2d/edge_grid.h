// A uniform grid over a polygon's edges, in the polygon's local space.
//
// Each cell keeps its own copy of every edge that touches it (padded slightly, so that rounding
// never loses an edge), and the even-odd status of a reference point at its centre. A point's
// containment then needs only the edges of its own cell: walk from the cell's reference point
// horizontally to the point's column, then vertically to the point, and flip the known status
// once per edge crossed. Nearest-edge searches read the cells ring by ring.
//
// Most queries of a liquid in a maze fall in open channel space, far from any wall. Each cell
// therefore also knows how many rings of cells around it hold no edges, so that a query box
// lying in such cells is answered from its centre's cell alone: no edge near it, and the
// cell's status for every point of it.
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

    /// What a box with no edge near it holds: every point of it has the same status.
    enum class OpenBox : std::uint8_t {
        NearEdges,  ///< Edges may touch the box (or its centre lies off the grid): search them.
        Outside,    ///< No edge touches the box; every point of it is outside.
        Inside,     ///< No edge touches the box; every point of it is inside.
    };
    /// Whether the box of half-size `reach` around p lies in cells without edges, read from
    /// p's cell alone, and if so the status of its points (Contains(p) for every one of them).
    OpenBox StatusOfOpenBox(Vector2 p, Vector2 reach) const {
        const float x = (p.x - _origin.x) * _inverseCellSize;  // cell units, as ColumnOf
        const float y = (p.y - _origin.y) * _inverseCellSize;
        // Also false for a coordinate that is not a number.
        if (!(x >= 0.0f && x < static_cast<float>(_columns) && y >= 0.0f && y < static_cast<float>(_rows))) {
            return OpenBox::NearEdges;
        }
        const int column = static_cast<int>(x);
        const int row = static_cast<int>(y);
        const std::uint8_t info = _cellInfo[static_cast<std::size_t>(row * _columns + column)];
        // Rings of empty cells around this one; -1 when the cell itself holds edges.
        const float rings = static_cast<float>(info >> kOpenShift) - 1.0f;
        const float offsetX = x - static_cast<float>(column);  // exact
        const float offsetY = y - static_cast<float>(row);
        const float reachX = reach.x * _inverseCellSize;
        const float reachY = reach.y * _inverseCellSize;
        // The box stays within the open rings on every side (bitwise and: one branch).
        const bool open = (reachX <= offsetX + rings) & (offsetX + reachX < rings + 1.0f) &
                          (reachY <= offsetY + rings) & (offsetY + reachY < rings + 1.0f);
        if (!open) return OpenBox::NearEdges;
        return _bounds.Contains(p) && (info & kInsideBit) != 0 ? OpenBox::Inside : OpenBox::Outside;
    }

    /// Lower-left corner of cell (0, 0): the corner of the edges' bounding box.
    Vector2 origin() const { return _origin; }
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

    /// Indices into edges() of the edges touching a cell, in the order of CellEdges.
    std::span<const std::uint32_t> CellEdgeIndices(int column, int row) const {
        assert(column >= 0 && column < _columns && row >= 0 && row < _rows);
        const auto cell = static_cast<std::size_t>(row * _columns + column);
        return {_cellEdgeIndices.data() + _cellStart[cell], _cellEdgeIndices.data() + _cellStart[cell + 1]};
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
    void ComputeOpenRings();

    // Per cell: the status of its reference point, and one more than the number of rings of
    // cells around it that hold no edges (0 when the cell itself holds edges; capped).
    static constexpr std::uint8_t kInsideBit = 1;
    static constexpr int kOpenShift = 1;
    static constexpr int kMaxOpen = 0xFF >> kOpenShift;

    std::vector<Segment2D> _edges;
    Bounds2D _bounds;
    Vector2 _origin{0.0f, 0.0f};
    float _cellSize = 1.0f;
    float _inverseCellSize = 1.0f;
    int _columns = 0;
    int _rows = 0;
    std::vector<std::uint32_t> _cellStart;  // columns * rows + 1 offsets into _cellEdges
    std::vector<Segment2D> _cellEdges;      // cell by cell, row-major
    std::vector<std::uint32_t> _cellEdgeIndices;  // the same, as indices into _edges
    std::vector<float> _referenceX;         // per column: x of the cells' reference points
    std::vector<float> _referenceY;         // per row: y of the cells' reference points
    std::vector<std::uint8_t> _cellInfo;    // per cell: reference status and open rings
};

}  // namespace fm

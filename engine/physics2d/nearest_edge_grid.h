// A fine grid over a polygon's edges for the queries the liquid makes: discs of a small radius,
// most of them close to a wall. Each cell knows
//
//   - a lower bound on the distance from any of its points to the boundary (its clearance), and
//     when that is positive the even-odd status that all its points share;
//   - near walls, the few edges that can be the nearest edge of any of its points: every edge
//     whose distance to the cell is within (a safety margin of) the smallest "farthest distance"
//     from the cell to any edge.
//
// A disc that stays within a cell's clearance meets no edge; otherwise its nearest edge is one of
// the cell's candidates, a handful instead of every edge in the cells under the disc. Built in
// double precision from the edge grid's cells, in the polygon's local space; the margin covers
// the rounding of the float queries, so the nearest edge a query computes among the candidates
// is the one a scan of all edges would compute.
#pragma once

#include "engine/physics2d/edge_grid.h"

#include <cstdint>
#include <span>
#include <vector>

namespace fm {

/// Clearance, shared status and nearest-edge candidates of the cells of a fine grid.
class NearestEdgeGrid {
public:
    /// What one cell knows.
    struct Cell {
        float clearance = 0.0f;     ///< Lower bound on the distance from the cell to every edge.
        std::uint32_t first = 0;    ///< Start of the candidates in candidates().
        std::uint16_t count = 0;    ///< Number of candidates; 0 when the cell has no list.
        bool inside = false;        ///< Status of every point of the cell when clearance > 0.
        bool listed = false;        ///< Whether the candidates hold every possible nearest edge.
    };

    /// A nearest-edge candidate: its edge prepared in the local frame, and its index.
    struct Candidate {
        PreparedSegment segment;  ///< The edge, ready for unit-scale distance queries.
        std::uint32_t edge = 0;   ///< Index into the edge grid's edges().
    };

    /// Rebuilds the grid over the edge grid's edges and cells.
    void Build(const EdgeGrid& grid);

    /// The cell holding the local point, or null off the grid (or for a point not a number).
    const Cell* CellAt(Vector2 p) const {
        const float x = (p.x - _origin.x) * _inverseCellSize;
        const float y = (p.y - _origin.y) * _inverseCellSize;
        if (!(x >= 0.0f && x < static_cast<float>(_columns) && y >= 0.0f && y < static_cast<float>(_rows))) {
            return nullptr;
        }
        return &_cells[static_cast<std::size_t>(static_cast<int>(y) * _columns + static_cast<int>(x))];
    }
    /// A listed cell's candidates.
    std::span<const Candidate> Candidates(const Cell& cell) const {
        return {_candidates.data() + cell.first, cell.count};
    }

    /// Fine cells along each side of an edge-grid cell.
    static constexpr int kSubdivision = 4;

private:
    std::vector<Cell> _cells;  // row-major
    std::vector<Candidate> _candidates;
    Vector2 _origin{0.0f, 0.0f};
    float _inverseCellSize = 1.0f;
    int _columns = 0;
    int _rows = 0;
};

}  // namespace fm

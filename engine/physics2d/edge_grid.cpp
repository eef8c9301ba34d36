#include "engine/physics2d/edge_grid.h"

#include <cassert>
#include <cmath>
#include <utility>

namespace fm {

namespace {

// Cells per edge: about two cells per edge keeps a cell's list short without making the
// circle queries visit many empty cells.
constexpr float kCellsPerEdge = 2.0f;
// Upper bound on the cells along either axis, so that huge or thin polygons stay small.
constexpr int kMaxCellsPerAxis = 512;
// Edges are filed in every cell they come within this fraction of a cell of, which absorbs the
// rounding of cell lookups and crossing tests.
constexpr float kCellPadding = 1e-3f;

bool SegmentTouchesBox(const Segment2D& e, const Bounds2D& box) {
    // The segment's own box overlaps the cell box already; test the segment's normal axis.
    const Vector2 normal{e.a.y - e.b.y, e.b.x - e.a.x};
    const Vector2 corners[4] = {box.min, {box.max.x, box.min.y}, box.max, {box.min.x, box.max.y}};
    float lo = glm::dot(normal, corners[0] - e.a);
    float hi = lo;
    for (int i = 1; i < 4; ++i) {
        const float s = glm::dot(normal, corners[i] - e.a);
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    return lo <= 0.0f && hi >= 0.0f;
}

// Cells needed to cover the extent, in [1, kMaxCellsPerAxis]; an extent that is not a number
// (a collider placed at a position that is not one) gets one cell rather than undefined casts.
int CellsAlong(float extent, float cell) {
    const float cells = std::max(1.0f, std::min(std::ceil(extent / cell), float{kMaxCellsPerAxis}));
    return static_cast<int>(cells);
}

}  // namespace

void EdgeGrid::Build(std::span<const Segment2D> edges) {
    _edges.clear();
    for (const Segment2D& e : edges) {
        if (e.a != e.b) _edges.push_back(e);
    }
    _cellStart.clear();
    _cellEdges.clear();
    _cellEdgeIndices.clear();
    _referenceX.clear();
    _referenceY.clear();
    _cellInfo.clear();
    _columns = _rows = 0;
    if (_edges.empty()) {
        _bounds = {};
        return;
    }

    _bounds = {_edges[0].a, _edges[0].a};
    for (const Segment2D& e : _edges) {
        _bounds.Encapsulate(e.a);
        _bounds.Encapsulate(e.b);
    }
    const Vector2 size = _bounds.size();
    const float longest = std::max(size.x, size.y);
    const float area = size.x * size.y;
    float cell = std::sqrt(area / (kCellsPerEdge * static_cast<float>(_edges.size())));
    cell = std::max(cell, longest / static_cast<float>(kMaxCellsPerAxis));
    if (!(cell > 0.0f)) cell = 1.0f;  // all edges on one point cannot happen; keep a sane size
    _cellSize = cell;
    _inverseCellSize = 1.0f / cell;
    _origin = _bounds.min;
    _columns = CellsAlong(size.x, cell);
    _rows = CellsAlong(size.y, cell);

    _referenceX.resize(static_cast<std::size_t>(_columns));
    _referenceY.resize(static_cast<std::size_t>(_rows));
    for (int c = 0; c < _columns; ++c) {
        _referenceX[static_cast<std::size_t>(c)] = _origin.x + (static_cast<float>(c) + 0.5f) * cell;
    }
    for (int r = 0; r < _rows; ++r) {
        _referenceY[static_cast<std::size_t>(r)] = _origin.y + (static_cast<float>(r) + 0.5f) * cell;
    }
    SortEdgesIntoCells();
    ComputeReferenceStatus();
    ComputeOpenRings();
}

void EdgeGrid::SortEdgesIntoCells() {
    const float pad = kCellPadding * _cellSize;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> filed;  // (cell, edge)
    for (std::uint32_t i = 0; i < _edges.size(); ++i) {
        const Segment2D& e = _edges[i];
        const int c0 = std::max(ColumnOf(std::min(e.a.x, e.b.x) - pad), 0);
        const int c1 = std::min(ColumnOf(std::max(e.a.x, e.b.x) + pad), _columns - 1);
        const int r0 = std::max(RowOf(std::min(e.a.y, e.b.y) - pad), 0);
        const int r1 = std::min(RowOf(std::max(e.a.y, e.b.y) + pad), _rows - 1);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                Bounds2D box = CellBounds(c, r);
                box.min -= Vector2{pad, pad};
                box.max += Vector2{pad, pad};
                if (SegmentTouchesBox(e, box)) {
                    filed.emplace_back(static_cast<std::uint32_t>(r * _columns + c), i);
                }
            }
        }
    }
    const auto cellCount = static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows);
    _cellStart.assign(cellCount + 1, 0);
    for (const auto& [cell, edge] : filed) ++_cellStart[cell + 1];
    for (std::size_t c = 0; c < cellCount; ++c) _cellStart[c + 1] += _cellStart[c];
    _cellEdges.resize(filed.size());
    _cellEdgeIndices.resize(filed.size());
    std::vector<std::uint32_t> next(_cellStart.begin(), _cellStart.end() - 1);
    for (const auto& [cell, edge] : filed) {
        _cellEdgeIndices[next[cell]] = edge;
        _cellEdges[next[cell]++] = _edges[edge];
    }
}

void EdgeGrid::ComputeReferenceStatus() {
    _cellInfo.assign(static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows), 0);
    std::vector<const Segment2D*> crossing;
    for (int r = 0; r < _rows; ++r) {
        const float y = _referenceY[static_cast<std::size_t>(r)];
        crossing.clear();
        for (const Segment2D& e : _edges) {
            if (StraddlesY(e.a, e.b, y)) crossing.push_back(&e);
        }
        for (int c = 0; c < _columns; ++c) {
            const Vector2 reference{_referenceX[static_cast<std::size_t>(c)], y};
            bool inside = false;
            for (const Segment2D* e : crossing) {
                inside ^= CrossesRightOf(e->a, e->b, Orient(e->a, e->b, reference));
            }
            if (inside) _cellInfo[static_cast<std::size_t>(r * _columns + c)] |= kInsideBit;
        }
    }
}

void EdgeGrid::ComputeOpenRings() {
    // Chessboard distance from every cell to the nearest cell with edges, by the classic two
    // passes over the 8-neighbourhood; cells off the grid hold no edges and are no source.
    const int columns = _columns;
    const int rows = _rows;
    std::vector<int> distance(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    const auto at = [&](int c, int r) -> int& { return distance[static_cast<std::size_t>(r * columns + c)]; };
    const auto relax = [&](int c, int r, int fromC, int fromR) {
        if (fromC >= 0 && fromC < columns && fromR >= 0 && fromR < rows) at(c, r) = std::min(at(c, r), at(fromC, fromR) + 1);
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            at(c, r) = CellEdges(c, r).empty() ? kMaxOpen : 0;
            relax(c, r, c - 1, r);
            relax(c, r, c - 1, r - 1);
            relax(c, r, c, r - 1);
            relax(c, r, c + 1, r - 1);
        }
    }
    for (int r = rows - 1; r >= 0; --r) {
        for (int c = columns - 1; c >= 0; --c) {
            relax(c, r, c + 1, r);
            relax(c, r, c + 1, r + 1);
            relax(c, r, c, r + 1);
            relax(c, r, c - 1, r + 1);
        }
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int open = std::min(at(c, r), kMaxOpen);
            _cellInfo[static_cast<std::size_t>(r * columns + c)] |= static_cast<std::uint8_t>(open << kOpenShift);
        }
    }
}

bool EdgeGrid::Contains(Vector2 p) const {
    if (_edges.empty() || !_bounds.Contains(p)) return false;
    const int column = std::clamp(ColumnOf(p.x), 0, _columns - 1);
    const int row = std::clamp(RowOf(p.y), 0, _rows - 1);
    const Vector2 reference{_referenceX[static_cast<std::size_t>(column)],
                            _referenceY[static_cast<std::size_t>(row)]};
    // The path reference -> corner -> p runs inside the cell; corner is shared by both legs, so
    // its orientation is computed once per edge and both legs agree on which side it lies.
    const Vector2 corner{p.x, reference.y};
    bool inside = (_cellInfo[static_cast<std::size_t>(row * _columns + column)] & kInsideBit) != 0;
    for (const Segment2D& e : CellEdges(column, row)) {
        const bool horizontalLeg = StraddlesY(e.a, e.b, reference.y);
        const bool verticalLeg = StraddlesX(e.a, e.b, p.x);
        if (!horizontalLeg && !verticalLeg) continue;
        const double atCorner = Orient(e.a, e.b, corner);
        if (horizontalLeg) {
            inside ^= CrossesRightOf(e.a, e.b, Orient(e.a, e.b, reference)) !=
                      CrossesRightOf(e.a, e.b, atCorner);
        }
        if (verticalLeg) {
            inside ^= CrossesAboveOf(e.a, e.b, atCorner) !=
                      CrossesAboveOf(e.a, e.b, Orient(e.a, e.b, p));
        }
    }
    return inside;
}

}  // namespace fm

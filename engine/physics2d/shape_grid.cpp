#include "engine/physics2d/shape_grid.h"

#include <cassert>
#include <cmath>

namespace fm {

namespace {

// Boxes of at least this share of the area of all boxes together stay out of the grid.
constexpr float kLargeShare = 0.25f;
// Cells are about this many times the typical box side, so most boxes sit in one to four
// cells and a query box of similar size reads as few.
constexpr float kCellPerBoxSide = 4.0f;
// Upper bound on the cells along either axis.
constexpr int kMaxCellsPerAxis = 64;

float Area(const Bounds2D& box) { return box.size().x * box.size().y; }

// Cells needed to cover the extent, in [1, kMaxCellsPerAxis]; an extent that is not a number
// (a collider placed at a position that is not one) gets one cell rather than undefined casts.
int CellsAlong(float extent, float cell) {
    const float cells = std::max(1.0f, std::min(std::ceil(extent / cell), float{kMaxCellsPerAxis}));
    return static_cast<int>(cells);
}

}  // namespace

void ShapeGrid::Build(std::span<const Bounds2D> boxes, std::span<const std::uint32_t> items) {
    assert(boxes.size() == items.size());
    _large.clear();
    _entries.clear();
    _cellStart.clear();
    _cellEntries.clear();
    _columns = _rows = 0;
    if (boxes.empty()) return;

    Bounds2D all = boxes[0];
    for (const Bounds2D& box : boxes) all.Encapsulate(box);
    const float largeArea = kLargeShare * Area(all);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const bool large = largeArea > 0.0f && Area(boxes[i]) >= largeArea;
        (large ? _large : _entries).push_back({boxes[i], items[i], 0, 0});
    }
    if (_entries.empty()) return;

    _bounds = _entries[0].box;
    float sideSum = 0.0f;
    for (const Entry& entry : _entries) {
        _bounds.Encapsulate(entry.box);
        sideSum += std::max(entry.box.size().x, entry.box.size().y);
    }
    const Vector2 size = _bounds.size();
    const float longest = std::max(size.x, size.y);
    float cell = kCellPerBoxSide * sideSum / static_cast<float>(_entries.size());
    cell = std::max(cell, longest / static_cast<float>(kMaxCellsPerAxis));
    if (!(cell > 0.0f)) cell = 1.0f;  // every box a single point
    _origin = _bounds.min;
    _inverseCellSize = 1.0f / cell;
    _columns = CellsAlong(size.x, cell);
    _rows = CellsAlong(size.y, cell);

    // Counting sort of the entries into the cells they cover.
    // Room to spare: the world rebuilds the grid every frame while the level turns, and the
    // cell counts wobble with the turn; growing once with headroom keeps frames allocation-free.
    const auto cellCount = static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows);
    _cellStart.reserve(static_cast<std::size_t>(kMaxCellsPerAxis * kMaxCellsPerAxis) + 1);
    _cellStart.assign(cellCount + 1, 0);
    for (Entry& entry : _entries) {
        entry.firstColumn = ColumnOf(entry.box.min.x);
        entry.firstRow = RowOf(entry.box.min.y);
        for (int r = entry.firstRow; r <= RowOf(entry.box.max.y); ++r) {
            for (int c = entry.firstColumn; c <= ColumnOf(entry.box.max.x); ++c) {
                ++_cellStart[static_cast<std::size_t>(r * _columns + c) + 1];
            }
        }
    }
    for (std::size_t c = 0; c < cellCount; ++c) _cellStart[c + 1] += _cellStart[c];
    if (_cellStart[cellCount] > _cellEntries.capacity()) _cellEntries.reserve(2 * _cellStart[cellCount]);
    _cellEntries.resize(_cellStart[cellCount]);
    for (const Entry& entry : _entries) {
        for (int r = entry.firstRow; r <= RowOf(entry.box.max.y); ++r) {
            for (int c = entry.firstColumn; c <= ColumnOf(entry.box.max.x); ++c) {
                // _cellStart[cell] walks forward as the cell fills; shifted back below.
                _cellEntries[_cellStart[static_cast<std::size_t>(r * _columns + c)]++] = entry;
            }
        }
    }
    for (std::size_t c = cellCount; c > 0; --c) _cellStart[c] = _cellStart[c - 1];
    _cellStart[0] = 0;
}

}  // namespace fm

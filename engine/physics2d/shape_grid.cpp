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

void ShapeGrid::Build(std::span<const Box> boxes) {
    _large.clear();
    _entries.clear();
    _columns = _rows = _words = 0;
    _passingValid = false;
    if (boxes.empty()) return;

    Bounds2D all = boxes[0].bounds;
    for (const Box& box : boxes) all.Encapsulate(box.bounds);
    const float largeArea = kLargeShare * Area(all);
    for (const Box& box : boxes) {
        const bool large = largeArea > 0.0f && Area(box.bounds) >= largeArea;
        (large ? _large : _entries).push_back(box);
    }
    if (_entries.empty()) return;

    _bounds = _entries[0].bounds;
    float sideSum = 0.0f;
    for (const Box& entry : _entries) {
        _bounds.Encapsulate(entry.bounds);
        sideSum += std::max(entry.bounds.size().x, entry.bounds.size().y);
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
    _lastColumn = static_cast<float>(_columns - 1);
    _lastRow = static_cast<float>(_rows - 1);
    _words = static_cast<int>((_entries.size() + kWordBits - 1) / kWordBits);

    // Room to spare: the world rebuilds the grid every frame while the level turns, and the
    // cell counts wobble with the turn; growing once for the largest grid keeps frames free of
    // allocation.
    const auto words = static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows) * static_cast<std::size_t>(_words);
    if (words > _cellWords.capacity()) {
        _cellWords.reserve(static_cast<std::size_t>(kMaxCellsPerAxis * kMaxCellsPerAxis) * static_cast<std::size_t>(_words));
    }
    _cellWords.assign(words, 0);
    _passing.resize(static_cast<std::size_t>(_words));
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        const Bounds2D& box = _entries[i].bounds;
        const Word bit = Word{1} << (i % kWordBits);
        const std::size_t word = i / kWordBits;
        for (int r = RowOf(box.min.y); r <= RowOf(box.max.y); ++r) {
            for (int c = ColumnOf(box.min.x); c <= ColumnOf(box.max.x); ++c) {
                _cellWords[static_cast<std::size_t>(r * _columns + c) * static_cast<std::size_t>(_words) + word] |= bit;
            }
        }
    }
}

}  // namespace fm

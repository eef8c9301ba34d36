// The broadphase: a uniform grid over the colliders' world boxes, rebuilt whole when any box
// changes. A level holds a few dozen colliders that all turn with it every frame, so a fresh
// build (a counting sort of the boxes into cells) is cheaper than any incremental structure,
// and a query reads only the one to four cells under its box.
// Boxes that cover a large share of the whole (the level's own maze polygon) would sit in
// every cell; they are kept beside the grid and tested one by one.
#pragma once

#include "engine/physics2d/bounds2d.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace fm {

/// Uniform grid over a set of boxes, each tagged with a caller's item number.
class ShapeGrid {
public:
    /// Rebuilds the grid over the boxes; items[i] is reported for boxes[i].
    void Build(std::span<const Bounds2D> boxes, std::span<const std::uint32_t> items);

    /// Calls visit(item) once for every box that intersects the query box, in no set order.
    template <class Visit>
    void Query(const Bounds2D& box, Visit&& visit) const;

private:
    struct Entry {
        Bounds2D box;
        std::uint32_t item;
        std::int32_t firstColumn;  // cell range of the box, clamped to the grid
        std::int32_t firstRow;
    };

    int ColumnOf(float x) const { return CellOf(x - _origin.x, _columns); }
    int RowOf(float y) const { return CellOf(y - _origin.y, _rows); }
    int CellOf(float offset, int count) const {
        // max(0, min(x, last)) rather than clamp: a coordinate that is not a number lands on 0.
        const float cell = std::max(0.0f, std::min(offset * _inverseCellSize, static_cast<float>(count - 1)));
        return static_cast<int>(cell);  // not negative here, so truncation is the floor
    }

    std::vector<Entry> _large;         // entries kept beside the grid
    std::vector<Entry> _entries;       // grid entries before sorting into cells
    std::vector<std::uint32_t> _cellStart;  // columns * rows + 1 offsets into _cellEntries
    std::vector<Entry> _cellEntries;        // cell by cell, row-major; boxes copied per cell
    Bounds2D _bounds;  // union of the grid entries
    Vector2 _origin{0.0f, 0.0f};
    float _inverseCellSize = 1.0f;
    int _columns = 0;
    int _rows = 0;
};

template <class Visit>
void ShapeGrid::Query(const Bounds2D& box, Visit&& visit) const {
    for (const Entry& entry : _large) {
        if (entry.box.Intersects(box)) visit(entry.item);
    }
    if (_columns == 0 || !_bounds.Intersects(box)) return;
    const int c0 = ColumnOf(box.min.x);
    const int c1 = ColumnOf(box.max.x);
    const int r0 = RowOf(box.min.y);
    const int r1 = RowOf(box.max.y);
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const auto cell = static_cast<std::size_t>(r * _columns + c);
            for (std::uint32_t i = _cellStart[cell]; i < _cellStart[cell + 1]; ++i) {
                const Entry& entry = _cellEntries[i];
                // A box filed in several cells is reported from the first of them that the
                // query reads.
                if (entry.box.Intersects(box) && c == std::max(entry.firstColumn, c0) &&
                    r == std::max(entry.firstRow, r0)) {
                    visit(entry.item);
                }
            }
        }
    }
}

}  // namespace fm

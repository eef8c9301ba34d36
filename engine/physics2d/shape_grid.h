// The broadphase: a uniform grid over the colliders' world boxes, rebuilt whole when any box
// changes. A level holds a few dozen colliders that all turn with it every frame, so a fresh
// build is cheaper than any incremental structure, and a query reads only the one to four
// cells under its box.
//
// Each cell holds a bit set of the boxes touching it (one bit per box, in words of 64), so a
// query ORs the words of its cells together and tests each box it finds once: no lists to
// walk, no duplicates to drop. Boxes that cover a large share of the whole (the level's own
// maze polygon) would sit in every cell; they are kept beside the grid and tested one by one.
// Each box carries its collider's layer bit and trigger flag; the bit set of the boxes that
// pass a filter is kept for the last filter asked (a collider pass asks the same one hundreds of
// times), so a query never even tests a box that its filter rejects.
#pragma once

#include "engine/physics2d/bounds2d.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

namespace fm {

/// Uniform grid over a set of boxes, each tagged with a caller's item number.
class ShapeGrid {
public:
    /// A box to file, with what queries filter it by.
    struct Box {
        Bounds2D bounds;             ///< The box.
        std::uint32_t item = 0;      ///< Reported for the box.
        std::uint32_t layers = ~0u;  ///< Layer bits; a query visits boxes sharing one.
        bool trigger = false;        ///< Visited only by queries that take triggers.
    };
    /// What a query visits.
    struct Filter {
        std::uint32_t layers = ~0u;  ///< Boxes with a layer bit in common.
        bool triggers = true;        ///< Whether trigger boxes count.
    };

    /// Rebuilds the grid over the boxes.
    void Build(std::span<const Box> boxes);

    /// Calls visit(item) once for every box that intersects the query box and passes the
    /// filter, in no set order. Not const: it keeps the filter's bit set for the next query.
    template <class Visit>
    void Query(const Bounds2D& box, Filter filter, Visit&& visit);

private:
    using Word = std::uint64_t;
    static constexpr int kWordBits = 64;

    static bool Passes(const Box& entry, Filter filter) {
        // Bitwise and: one branch instead of several poorly predicted ones.
        return ((entry.layers & filter.layers) != 0) & (filter.triggers | !entry.trigger);
    }
    const Word* PassingWords(Filter filter);
    int ColumnOf(float x) const { return CellOf(x - _origin.x, _lastColumn); }
    int RowOf(float y) const { return CellOf(y - _origin.y, _lastRow); }
    int CellOf(float offset, float last) const {
        // max(0, min(x, last)) rather than clamp: a coordinate that is not a number lands on 0.
        const float cell = std::max(0.0f, std::min(offset * _inverseCellSize, last));
        return static_cast<int>(cell);  // not negative here, so truncation is the floor
    }
    const Word* CellWords(int column, int row) const {
        return _cellWords.data() + static_cast<std::size_t>(row * _columns + column) * static_cast<std::size_t>(_words);
    }

    std::vector<Box> _large;       // boxes kept beside the grid
    std::vector<Box> _entries;     // grid boxes; entry i is bit i % 64 of word i / 64 of a cell
    std::vector<Word> _cellWords;  // per cell (row-major), _words words of entry bits
    std::vector<Word> _passing;    // entry bits passing _passingFilter
    Filter _passingFilter;
    bool _passingValid = false;
    Bounds2D _bounds;              // union of the grid entries
    Vector2 _origin{0.0f, 0.0f};
    float _inverseCellSize = 1.0f;
    float _lastColumn = 0.0f;  // columns - 1 and rows - 1, as the cell lookups clamp to them
    float _lastRow = 0.0f;
    int _columns = 0;
    int _rows = 0;
    int _words = 0;
};

template <class Visit>
void ShapeGrid::Query(const Bounds2D& box, Filter filter, Visit&& visit) {
    for (const Box& entry : _large) {
        if (entry.bounds.Intersects(box) & Passes(entry, filter)) visit(entry.item);
    }
    if (_columns == 0 || !_bounds.Intersects(box)) return;
    const Word* passing = PassingWords(filter);
    const int c0 = ColumnOf(box.min.x);
    const int c1 = ColumnOf(box.max.x);
    const int r0 = RowOf(box.min.y);
    const int r1 = RowOf(box.max.y);
    if (_words == 1 && c1 - c0 <= 1 && r1 - r0 <= 1) {
        // The common case, a query box smaller than a cell: up to four words, read whole (a
        // cell read twice changes nothing).
        Word found = *CellWords(c0, r0) | *CellWords(c1, r0) | *CellWords(c0, r1) | *CellWords(c1, r1);
        for (found &= passing[0]; found != 0; found &= found - 1) {
            const Box& entry = _entries[static_cast<std::size_t>(std::countr_zero(found))];
            if (entry.bounds.Intersects(box)) visit(entry.item);
        }
        return;
    }
    for (int w = 0; w < _words; ++w) {
        Word found = 0;
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) found |= CellWords(c, r)[w];
        }
        for (found &= passing[w]; found != 0; found &= found - 1) {
            const Box& entry = _entries[static_cast<std::size_t>(w * kWordBits + std::countr_zero(found))];
            if (entry.bounds.Intersects(box)) visit(entry.item);
        }
    }
}

inline const ShapeGrid::Word* ShapeGrid::PassingWords(Filter filter) {
    if (!_passingValid || filter.layers != _passingFilter.layers || filter.triggers != _passingFilter.triggers) {
        std::fill(_passing.begin(), _passing.end(), Word{0});
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            if (Passes(_entries[i], filter)) _passing[i / kWordBits] |= Word{1} << (i % kWordBits);
        }
        _passingFilter = filter;
        _passingValid = true;
    }
    return _passing.data();
}

}  // namespace fm

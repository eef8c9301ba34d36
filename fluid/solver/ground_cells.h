// The cells and wall segments of the ground field, in texture space (one cell per pixel, pixel
// centres at integer coordinates).
//
// Free and solid cells share one record each; a cell gets a record of its own when an outline
// walk passes through it or a wall is stamped into it. The grid refers to records by address, so
// records live in block stores that never move them.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "fluid/solver/block_pool.h"
#include "fluid/solver/fluid_records.h"

namespace fluid_solver {

/// What a cell is: open space, solid ground, or open space near a wall.
enum class CellKind : uint8_t { kFree = 0, kSolid = 1, kWall = 2 };

/// A wall segment from a to b; its unit normal points from the wall into the open side.
struct GroundSegment {
  FluidVector2 a;
  FluidVector2 b;
  FluidVector2 normal;
  uint32_t id;  ///< place in the order of creation, set by the store
};
static_assert(sizeof(GroundSegment) == 28);

/// One cell record: its kind, the outline that last walked through it and up to two walls.
struct GroundCell {
  CellKind kind = CellKind::kFree;
  uint8_t visited = 0;
  uint32_t contourId = 0;
  const GroundSegment* segment1 = nullptr;
  const GroundSegment* segment2 = nullptr;
};

/// Rounds to the nearest cell index, halves away from zero, when v lies inside 0 ... size - 1.
inline bool CellIndex(float v, int32_t size, int32_t* index) {
  if (!(v > -0.5f && v < static_cast<float>(size) - 0.5f)) return false;  // also rejects NaN
  // Exact in double: v + 0.5 cannot round, and v > -0.5 makes truncation a floor.
  *index = static_cast<int32_t>(static_cast<double>(v) + 0.5);
  return true;
}

/// The grid of cell references with its record stores.
class CellGrid {
 public:
  /// Classifies every pixel: solid when its red value is below threshold / 255.
  CellGrid(int32_t width, int32_t height, const FluidColor* pixels, float threshold);
  CellGrid(const CellGrid&) = delete;
  CellGrid& operator=(const CellGrid&) = delete;

  /// Texture width in cells.
  int32_t Width() const { return width_; }
  /// Texture height in cells.
  int32_t Height() const { return height_; }
  /// Whether pixel (x, y) is solid ground; outside the texture counts as free.
  bool Solid(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_ && solid_[Index(x, y)] != 0;
  }
  /// Row y of the solid map (one byte per pixel, 1 = solid).
  const uint8_t* SolidRow(int32_t y) const { return solid_.data() + Index(0, y); }
  /// The record of cell (x, y), which must lie in the texture.
  const GroundCell& At(int32_t x, int32_t y) const { return *grid_[Index(x, y)]; }
  /// The record of the cell containing texture point (x, y), or null outside the texture.
  const GroundCell* Find(float x, float y) const {
    int32_t cx = 0;
    int32_t cy = 0;
    if (!CellIndex(x, width_, &cx) || !CellIndex(y, height_, &cy)) return nullptr;
    return grid_[Index(cx, cy)];
  }
  /// The place in the grid of the cell containing texture point (x, y), or -1 outside the
  /// texture; without a branch, for the per-particle pass.
  int32_t Locate(float x, float y) const {
    const bool insideX = x > -0.5f && x < lastX_;  // also false for NaN
    const bool insideY = y > -0.5f && y < lastY_;
    // Exact in double as in CellIndex; outside points are moved to 0 first.
    const auto cx = static_cast<int32_t>(static_cast<double>(insideX ? x : 0.0f) + 0.5);
    const auto cy = static_cast<int32_t>(static_cast<double>(insideY ? y : 0.0f) + 0.5);
    return insideX && insideY ? cy * width_ + cx : -1;
  }
  /// The kind of the cell at a place Locate gave, -1 counting as free.
  CellKind KindAt(int32_t place) const {
    return static_cast<CellKind>(kinds_[static_cast<size_t>(place + 1)]);
  }
  /// The record of the cell at a place Locate gave inside the texture.
  const GroundCell& AtPlace(int32_t place) const { return *grid_[static_cast<size_t>(place)]; }
  /// Gives cell (x, y) a record of its own, keeping its kind, and returns it. Kinds change
  /// through StampCell only, which keeps the kind map.
  GroundCell& Own(int32_t x, int32_t y);
  /// Stores a segment in the segment store, numbering it, and returns its permanent address.
  const GroundSegment* AddSegment(const GroundSegment& segment) {
    GroundSegment* stored = segments_.Add(segment);
    stored->id = static_cast<uint32_t>(segments_.Size() - 1);
    return stored;
  }
  /// Attaches a wall to cell (x, y), which must lie in the texture; the cell becomes a wall cell.
  void StampCell(int32_t x, int32_t y, const GroundSegment* segment);
  /// Number of segments stored.
  size_t SegmentCount() const { return segments_.Size(); }
  /// Segment i, in the order of creation.
  const GroundSegment& Segment(size_t i) const { return segments_.At(i); }

 private:
  // Own for the cell at index (y * width + x); inline for the stamping.
  [[gnu::always_inline]] inline GroundCell& OwnAt(size_t index);
  // Replaces a shared record with a new one of the same kind; out of line, being rare.
  [[gnu::noinline]] void NewRecord(GroundCell*& ref);
  size_t Index(int32_t x, int32_t y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
  }

  int32_t width_;
  int32_t height_;
  // The bounds of CellIndex: the last cell's centre plus half a cell.
  float lastX_;
  float lastY_;
  std::vector<uint8_t> solid_;
  // Every cell's kind, one byte each, after a free entry for place -1 (outside); kept with the
  // records, so that the per-particle pass reads one small map.
  std::vector<uint8_t> kinds_;
  GroundCell sharedFree_;
  GroundCell sharedSolid_;
  std::vector<GroundCell*> grid_;
  BlockPool<GroundCell> cells_;
  BlockPool<GroundSegment> segments_;
};

}  // namespace fluid_solver

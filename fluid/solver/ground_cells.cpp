#include "fluid/solver/ground_cells.h"

#include <algorithm>
#include <cassert>

namespace fluid_solver {
namespace {

// Initial room and growth of the two record stores.
constexpr size_t kCellStoreFirstBlock = 200000;
constexpr size_t kCellStoreGrowth = 2000;
constexpr size_t kSegmentStoreFirstBlock = 10000;
constexpr size_t kSegmentStoreGrowth = 100;

}  // namespace

CellGrid::CellGrid(int32_t width, int32_t height, const FluidColor* pixels, float threshold)
    : width_(width),
      height_(height),
      lastX_(static_cast<float>(width) - 0.5f),
      lastY_(static_cast<float>(height) - 0.5f),
      solid_(static_cast<size_t>(width) * static_cast<size_t>(height)),
      kinds_(solid_.size() + 1),
      grid_(solid_.size()),
      cells_(kCellStoreFirstBlock, kCellStoreGrowth),
      segments_(kSegmentStoreFirstBlock, kSegmentStoreGrowth) {
  assert(width > 0 && height > 0 && pixels != nullptr);
  sharedFree_.kind = CellKind::kFree;
  sharedSolid_.kind = CellKind::kSolid;
  const float bound = threshold / 255.0f;
  for (size_t i = 0; i < solid_.size(); ++i) {
    const bool solid = pixels[i].r < bound;
    solid_[i] = solid ? 1 : 0;
    grid_[i] = solid ? &sharedSolid_ : &sharedFree_;
  }
  // Solid and free cells have kinds 1 and 0, as in the solid map.
  static_assert(static_cast<uint8_t>(CellKind::kSolid) == 1 &&
                static_cast<uint8_t>(CellKind::kFree) == 0);
  std::copy(solid_.begin(), solid_.end(), kinds_.begin() + 1);
}

GroundCell& CellGrid::Own(int32_t x, int32_t y) { return OwnAt(Index(x, y)); }

GroundCell& CellGrid::OwnAt(size_t index) {
  GroundCell*& ref = grid_[index];
  if (ref == &sharedFree_ || ref == &sharedSolid_) NewRecord(ref);
  return *ref;
}

void CellGrid::NewRecord(GroundCell*& ref) {
  GroundCell record;
  record.kind = ref->kind;
  ref = cells_.Add(record);
}

void CellGrid::StampCell(int32_t x, int32_t y, const GroundSegment* segment) {
  const size_t index = Index(x, y);
  GroundCell& cell = OwnAt(index);
  // Every stamped cell becomes a wall cell, including those an outline walk already owns;
  // otherwise the band along each outline would have a hole where the walk passed.
  if (cell.kind != CellKind::kWall) {
    cell.kind = CellKind::kWall;
    kinds_[index + 1] = static_cast<uint8_t>(CellKind::kWall);
  }
  cell.visited = 1;
  if (cell.segment1 == segment || cell.segment2 == segment) return;
  if (cell.segment1 == nullptr) {
    cell.segment1 = segment;
  } else if (cell.segment2 == nullptr) {
    cell.segment2 = segment;
  }
}

}  // namespace fluid_solver

#include "fluid/solver/ground_cells.h"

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
    kinds_[i + 1] = static_cast<uint8_t>(solid ? CellKind::kSolid : CellKind::kFree);
    grid_[i] = solid ? &sharedSolid_ : &sharedFree_;
  }
}

GroundCell& CellGrid::Own(int32_t x, int32_t y) {
  GroundCell*& ref = grid_[Index(x, y)];
  if (ref == &sharedFree_ || ref == &sharedSolid_) {
    GroundCell record;
    record.kind = ref->kind;
    ref = cells_.Add(record);
  }
  return *ref;
}

void CellGrid::StampCell(int32_t x, int32_t y, const GroundSegment* segment) {
  GroundCell& cell = Own(x, y);
  // Every stamped cell becomes a wall cell, including those an outline walk already owns;
  // otherwise the band along each outline would have a hole where the walk passed.
  cell.kind = CellKind::kWall;
  kinds_[Index(x, y) + 1] = static_cast<uint8_t>(CellKind::kWall);
  cell.visited = 1;
  if (cell.segment1 == segment || cell.segment2 == segment) return;
  if (cell.segment1 == nullptr) {
    cell.segment1 = segment;
  } else if (cell.segment2 == nullptr) {
    cell.segment2 = segment;
  }
}

}  // namespace fluid_solver

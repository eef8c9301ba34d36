#include "level/autoplay/check_point_grid.h"

#include <array>
#include <cassert>

#include "render/utils.h"

namespace fm::autoplay {
namespace {

// Width of a cell in world units.
constexpr float kCellWorldSize = 10.0f;
// The cell keys: x × kKeyRow + y + kKeyBias, in wrapping 32-bit arithmetic as the game's.
constexpr std::uint32_t kKeyRow = 10000000u;
constexpr std::uint32_t kKeyBias = 1000u;

// A particle's own cell and the eight around it, in the game's order.
constexpr std::array<CheckPointGrid::CellPos, 9> kNeighbourhood{{
    {0, 0}, {0, -1}, {0, 1}, {1, 0}, {-1, 0}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}}};

}  // namespace

CheckPointGrid::CheckPointGrid(std::span<const std::vector<Vector2>> paths, float scale) {
  assert(scale > 0.0f);
  cellSize_ = RoundToInt(kCellWorldSize / scale);
  assert(cellSize_ > 0 && "a level scaled above 20 has cells of no size");
  for (std::size_t p = 1; p < paths.size(); ++p) {
    const std::vector<Vector2>& path = paths[p];
    if (path.size() < kMinPathPoints) continue;
    Utils::ForEachOutlinePoint(path, kMinDistance, [this](Vector2 point) { Add(point); });
  }
  undoneCount_ = checkPointsCount_;
}

CheckPointGrid::CellPos CheckPointGrid::CellOf(Vector2 levelPoint) const {
  // C++ integer division truncates toward zero, as the game's does.
  return {RoundToInt(levelPoint.x) / cellSize_, RoundToInt(levelPoint.y) / cellSize_};
}

std::int32_t CheckPointGrid::CellKey(CellPos cell) {
  const std::uint32_t key =
      static_cast<std::uint32_t>(cell.x) * kKeyRow + static_cast<std::uint32_t>(cell.y) + kKeyBias;
  return static_cast<std::int32_t>(key);
}

void CheckPointGrid::Add(Vector2 point) {
  ++checkPointsCount_;
  grid_[CellKey(CellOf(point))].push_back(point);
}

int CheckPointGrid::StrikeOut(Vector2 levelPoint) {
  const CellPos cell = CellOf(levelPoint);
  int struck = 0;
  for (const CellPos offset : kNeighbourhood) {
    const auto found = grid_.find(CellKey({cell.x + offset.x, cell.y + offset.y}));
    if (found == grid_.end()) continue;
    struck += static_cast<int>(found->second.size());
    grid_.erase(found);
  }
  undoneCount_ -= struck;
  return struck;
}

int CheckPointGrid::ProgressInPercents() const {
  if (checkPointsCount_ <= 0 || undoneCount_ <= 0) return 100;
  return RoundToInt((1.0f - static_cast<float>(undoneCount_) / static_cast<float>(checkPointsCount_)) * 100.0f);
}

float CheckPointGrid::Progress() const {
  if (checkPointsCount_ <= 0 || undoneCount_ <= 0) return 1.0f;
  return 1.0f - static_cast<float>(undoneCount_) / static_cast<float>(checkPointsCount_);
}

}  // namespace fm::autoplay

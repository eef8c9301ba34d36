// CheckPointGrid: the bot's own copy of the game's progress grid, built and struck out exactly
// as the level's checkpoints are, so that the bot knows which parts of the maze the liquid has
// not reached yet and can tell the game's progress from particle positions alone.
//
// Checkpoints lie along the channel outlines (collider paths 1 and up, each with at least four
// points): every path point, and on edges longer than the spacing RoundToInt(length / spacing)
// extra points dividing the edge evenly. They are sorted into cells about 10 world units wide;
// a particle strikes out its own cell and the eight around it, for good.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "engine/core/math.h"

namespace fm::autoplay {

/// The checkpoints of a level and the cells the liquid has not reached yet.
class CheckPointGrid {
 public:
  /// Spacing of checkpoints along an outline, in level space.
  static constexpr float kMinDistance = 5.0f;
  /// Paths shorter than this many points hold no checkpoints.
  static constexpr std::size_t kMinPathPoints = 4;

  /// Cell coordinates.
  struct CellPos {
    int x = 0;
    int y = 0;
  };

  /// The grid of a level whose root collider has `paths` (level space) and whose root has local
  /// x scale `scale` (above 0).
  CheckPointGrid(std::span<const std::vector<Vector2>> paths, float scale);

  /// Side of a cell in level units: RoundToInt(10 / scale).
  int cellSize() const { return cellSize_; }
  /// The cell of a level-space point.
  CellPos CellOf(Vector2 levelPoint) const;
  /// The key under which a cell's checkpoints are kept.
  static std::int32_t CellKey(CellPos cell);

  /// Strikes out the cells around a level-space point; returns how many checkpoints went.
  int StrikeOut(Vector2 levelPoint);

  /// Checkpoints created (points sharing a cell count one each).
  int CheckPointsCount() const { return checkPointsCount_; }
  /// Checkpoints not reached yet.
  int UndoneCheckpointsCount() const { return undoneCount_; }
  /// Share of checkpoints reached, rounded to a whole percent; 100 without checkpoints.
  int ProgressInPercents() const;
  /// Share of checkpoints reached, 0 to 1; 1 without checkpoints.
  float Progress() const;
  /// Whether a cell still holds checkpoints not reached.
  bool HasCell(CellPos cell) const { return grid_.contains(CellKey(cell)); }
  /// Checkpoints of the cells not reached yet, by cell key (in key order, for determinism).
  const std::map<std::int32_t, std::vector<Vector2>>& UndoneCells() const { return grid_; }

 private:
  void Add(Vector2 point);

  int cellSize_ = 10;
  int checkPointsCount_ = 0;
  int undoneCount_ = 0;
  std::map<std::int32_t, std::vector<Vector2>> grid_;
};

}  // namespace fm::autoplay

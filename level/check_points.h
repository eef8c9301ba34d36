// CheckPoints: the measure of how much of a level the liquid has reached. Before its first frame
// it scatters checkpoints along the channel outlines of the level root's polygon collider (paths 1
// and later, in level space) and sorts them into cells about 10 world units wide. Every frame each
// live particle strikes out its own cell and the eight around it, with all their checkpoints; the
// share struck out is the progress. Cells never come back, so the table only shrinks.
//
// The cells sit in a flat open-addressing table built once; the per-frame pass makes nine probes
// per particle and allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "fluid/solver/fluid_records.h"

namespace fm {

class PolygonCollider2D;

/// The checkpoint grid of a level and its progress measure.
class CheckPoints final : public Behaviour {
 public:
  /// Cell coordinates of a level-space point.
  struct CellPos {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const CellPos&) const = default;
  };

  /// Level-space spacing of checkpoints along an outline at construction.
  static constexpr float kDefaultMinDistance = 5.0f;
  /// World width of a cell, before the level's scale.
  static constexpr float kCellWorldSize = 10.0f;

  CheckPoints() = default;
  CheckPoints(const CheckPoints& other) = default;

  // --- Fields, in their authored order ------------------------------------------------------

  /// Checkpoints created (points sharing a cell count one each).
  std::int32_t CheckPointsCount = 0;
  /// Checkpoints not yet reached.
  std::int32_t UndoneCheckpointsCount = 0;
  /// Spacing of checkpoints along an outline, in level space.
  float minDistance = kDefaultMinDistance;

  // --- Progress -----------------------------------------------------------------------------

  /// Reached share in whole percent (halves to even); 100 when nothing is left or nothing was made.
  std::int32_t ProgressInPercents() const;
  /// Reached share from 0 to 1; 1 when nothing is left or nothing was made.
  float Progress() const;

  // --- Grid ---------------------------------------------------------------------------------

  /// Builds the grid from the channel outlines of `collider` (paths 1 and later) in level space
  /// with the level's x scale `scale`; replaces any earlier grid. Start calls it with the level
  /// root's collider.
  void BuildGrid(const PolygonCollider2D& collider, float scale);
  /// Strikes out the cells around every particle of `particles`, given the level root's world
  /// position, rotation about z in degrees and x scale. The frame step calls it with the liquid.
  void StrikeOut(std::span<const FluidParticle> particles, Vector2 levelPosition, float levelDegrees, float scale);

  /// The cell of level-space point `p` with cells of `cellSize` level units.
  static CellPos CellOf(Vector2 p, std::int32_t cellSize);
  /// The level-space side of a cell for a level of x scale `scale` (at least 1).
  static std::int32_t CellSize(float scale);
  /// The table key of `cell`.
  static std::int32_t CellKey(CellPos cell);

  /// Whether `cell` still holds checkpoints not reached.
  bool HasCell(CellPos cell) const { return Find(CellKey(cell)) >= 0; }
  /// The checkpoints of `cell` not yet reached, in the order they were made (empty once struck out).
  std::span<const Vector2> CellPoints(CellPos cell) const;
  /// Number of cells not yet reached.
  int cellCount() const { return _liveCells; }
  /// The neighbourhood offsets tested around a particle's cell, own cell first.
  const std::array<CellPos, 9>& cellIndicesToCheckForParticle() const { return _cellIndicesToCheckForParticle; }

 protected:
  void Start() override;
  void Update() override;

 private:
  // One cell of the table: its key, where its points start in _points and how many there are.
  struct Slot {
    std::int32_t key = 0;
    std::int32_t first = 0;
    std::int32_t count = 0;
    std::uint8_t state = 0;  // kEmpty, kLive or kRemoved
  };

  void AddCheckPoint(Vector2 p);
  void BuildTable();
  int Find(std::int32_t key) const;

  std::vector<Slot> _grid;  // open addressing, size a power of two, never grows after building
  std::vector<Vector2> _points;       // every checkpoint, grouped by cell once built
  std::vector<std::int32_t> _keys;    // the cell key of each point while building
  std::array<CellPos, 9> _cellIndicesToCheckForParticle{};
  std::int32_t _cellSize = 10;
  int _liveCells = 0;
};

}  // namespace fm

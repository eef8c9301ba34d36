#include "level/check_points.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <numeric>

#include "engine/core/game_object.h"
#include "engine/physics2d/polygon_collider2d.h"
#include "fluid/fluid.h"
#include "fluid/solver/fluid_records.h"
#include "level/game.h"
#include "render/utils.h"

namespace fm {

namespace {

constexpr std::uint8_t kEmpty = 0;
constexpr std::uint8_t kLive = 1;
constexpr std::uint8_t kRemoved = 2;

// Paths with fewer points are not channel outlines.
constexpr std::size_t kMinOutlinePoints = 4;
// Cell key = x * kCellKeyRow + y + kCellKeyOffset.
constexpr std::int32_t kCellKeyRow = 10000000;
constexpr std::int32_t kCellKeyOffset = 1000;
// Scales closer to zero than this count as no scale at all.
constexpr float kMinCellScale = 1e-3f;

// The neighbourhood of a particle's cell, own cell first.
constexpr std::array<CheckPoints::CellPos, 9> kNeighbourhood{{
    {0, 0}, {0, -1}, {0, 1}, {1, 0}, {-1, 0}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}}};

std::uint32_t Hash(std::int32_t key) { return static_cast<std::uint32_t>(key) * 0x9E3779B1u; }

}  // namespace

std::int32_t CheckPoints::ProgressInPercents() const {
  if (CheckPointsCount > 0 && UndoneCheckpointsCount > 0) {
    const float undone = static_cast<float>(UndoneCheckpointsCount) / static_cast<float>(CheckPointsCount);
    return RoundToInt((1.0f - undone) * 100.0f);
  }
  return 100;
}

float CheckPoints::Progress() const {
  if (CheckPointsCount > 0 && UndoneCheckpointsCount > 0) {
    return 1.0f - static_cast<float>(UndoneCheckpointsCount) / static_cast<float>(CheckPointsCount);
  }
  return 1.0f;
}

std::int32_t CheckPoints::CellSize(float scale) {
  // A level scaled up beyond 20 (or to nothing) would round its cells to nothing, and a zero
  // cell size would divide by zero: such cells stay one unit wide.
  if (!(std::abs(scale) > kMinCellScale)) return 1;
  return std::max(1, RoundToInt(kCellWorldSize / std::abs(scale)));
}

CheckPoints::CellPos CheckPoints::CellOf(Vector2 p, std::int32_t cellSize) {
  assert(cellSize > 0);
  // Integer division truncates toward zero, so row and column 0 are twice as wide.
  return {RoundToInt(p.x) / cellSize, RoundToInt(p.y) / cellSize};
}

std::int32_t CheckPoints::CellKey(CellPos cell) {
  // Wrapping 32-bit arithmetic, as the keys were always computed.
  const auto x = static_cast<std::uint32_t>(cell.x);
  const auto y = static_cast<std::uint32_t>(cell.y);
  return static_cast<std::int32_t>(x * static_cast<std::uint32_t>(kCellKeyRow) + y +
                                   static_cast<std::uint32_t>(kCellKeyOffset));
}

void CheckPoints::Start() {
  const auto* collider = GetComponent<PolygonCollider2D>();
  if (collider == nullptr) return;
  BuildGrid(*collider, transform().localScale().x);
}

void CheckPoints::BuildGrid(const PolygonCollider2D& collider, float scale) {
  _cellSize = CellSize(scale);
  _points.clear();
  _keys.clear();
  CheckPointsCount = 0;
  for (int index = 1; index < collider.pathCount(); ++index) {
    const std::vector<Vector2>& path = collider.GetPath(index);
    if (path.size() < kMinOutlinePoints) continue;
    Utils::ForEachOutlinePoint(path, minDistance, [this](Vector2 point) { AddCheckPoint(point); });
  }
  UndoneCheckpointsCount = CheckPointsCount;
  _cellIndicesToCheckForParticle = kNeighbourhood;
  BuildTable();
}

void CheckPoints::AddCheckPoint(Vector2 p) {
  ++CheckPointsCount;
  _points.push_back(p);
  _keys.push_back(CellKey(CellOf(p, _cellSize)));
}

void CheckPoints::BuildTable() {
  // Group the points by cell, keeping their order within a cell.
  std::vector<std::int32_t> order(_points.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [this](std::int32_t a, std::int32_t b) { return _keys[a] < _keys[b]; });
  std::vector<Vector2> grouped;
  grouped.reserve(_points.size());
  for (std::int32_t i : order) grouped.push_back(_points[i]);

  int cells = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i == 0 || _keys[order[i]] != _keys[order[i - 1]]) ++cells;
  }
  // At most half full, so probes stay short.
  const std::size_t capacity = std::bit_ceil(static_cast<std::size_t>(std::max(cells, 1)) * 2);
  _grid.assign(capacity, Slot{});
  _liveCells = 0;
  const std::size_t mask = capacity - 1;
  for (std::size_t i = 0; i < order.size();) {
    const std::int32_t key = _keys[order[i]];
    std::size_t end = i;
    while (end < order.size() && _keys[order[end]] == key) ++end;
    std::size_t slot = Hash(key) & mask;
    while (_grid[slot].state != kEmpty) slot = (slot + 1) & mask;
    _grid[slot] = Slot{key, static_cast<std::int32_t>(i), static_cast<std::int32_t>(end - i), kLive};
    ++_liveCells;
    i = end;
  }
  _points = std::move(grouped);
  _keys.clear();
  _keys.shrink_to_fit();
}

int CheckPoints::Find(std::int32_t key) const {
  if (_grid.empty()) return -1;
  const std::size_t mask = _grid.size() - 1;
  // Removed slots keep the probe chain going; nothing is ever inserted after building.
  for (std::size_t slot = Hash(key) & mask;; slot = (slot + 1) & mask) {
    const Slot& s = _grid[slot];
    if (s.state == kEmpty) return -1;
    if (s.state == kLive && s.key == key) return static_cast<int>(slot);
  }
}

std::span<const Vector2> CheckPoints::CellPoints(CellPos cell) const {
  const int slot = Find(CellKey(cell));
  if (slot < 0) return {};
  const Slot& s = _grid[static_cast<std::size_t>(slot)];
  return std::span<const Vector2>(_points).subspan(static_cast<std::size_t>(s.first), static_cast<std::size_t>(s.count));
}

void CheckPoints::StrikeOut(std::span<const FluidParticle> particles, Vector2 levelPosition, float levelDegrees,
                            float scale) {
  if (_liveCells == 0 || scale == 0.0f) return;
  // The inverse of the level's placement, as a rotation about the origin by -θ then a scale.
  const float radians = levelDegrees * -kDeg2Rad;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  for (const FluidParticle& particle : particles) {
    const float rx = particle.pos.x - levelPosition.x;
    const float ry = particle.pos.y - levelPosition.y;
    const Vector2 local((rx * c - ry * s) / scale, (ry * c + rx * s) / scale);
    const CellPos cell = CellOf(local, _cellSize);
    for (const CellPos& offset : _cellIndicesToCheckForParticle) {
      const int slot = Find(CellKey({cell.x + offset.x, cell.y + offset.y}));
      if (slot < 0) continue;
      Slot& hit = _grid[static_cast<std::size_t>(slot)];
      UndoneCheckpointsCount -= hit.count;
      hit.state = kRemoved;
      --_liveCells;
    }
    if (_liveCells == 0) return;
  }
}

void CheckPoints::Update() {
  Game* game = Game::Instance();
  if (game == nullptr) return;
  const Fluid* fluid = game->fluid;
  if (fluid == nullptr || fluid->particlesCount <= 0) return;
  const Transform& root = transform();
  const std::span<const FluidParticle> live =
      std::span<const FluidParticle>(fluid->particles).first(static_cast<std::size_t>(fluid->particlesCount));
  StrikeOut(live, Vector2(root.position()), root.eulerAngles().z, root.localScale().x);
}

}  // namespace fm

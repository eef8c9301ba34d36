#include "fluid/solver/ground_outline.h"

#include <cassert>
#include <cmath>

#include "fluid/solver/neighbour_search.h"

namespace fluid_solver {
namespace {

enum class Direction { kNone, kUp, kDown, kLeft, kRight };

// Offset from a walk point to the pixel corner it stands for.
constexpr FluidVector2 kCornerOffset{-0.5f, 0.5f};
// Walk points summed into one smoothed vertex.
constexpr int32_t kSmoothingGroup = 5;
// Outlines whose ends are closer than this are closed.
constexpr float kClosedOutlineGap = 5.0f;
constexpr float kDegreesPerRadian = 57.29578f;

bool IsWalkStart(int c) {
  return c == 1 || c == 4 || c == 5 || c == 12 || c == 13 || c == 14;
}

Direction NextDirection(int c, Direction previous) {
  switch (c) {
    case 1: return Direction::kUp;
    case 2: return Direction::kRight;
    case 3: return Direction::kRight;
    case 4: return Direction::kLeft;
    case 5: return Direction::kUp;
    case 6: return previous == Direction::kUp ? Direction::kLeft : Direction::kRight;
    case 7: return Direction::kRight;
    case 8: return Direction::kDown;
    case 9: return previous == Direction::kRight ? Direction::kDown : Direction::kUp;
    case 10: return Direction::kDown;
    case 11: return Direction::kDown;
    case 12: return Direction::kLeft;
    case 13: return Direction::kUp;
    case 14: return Direction::kLeft;
    default: return Direction::kNone;
  }
}

// Walks and their overlap counts. Every walk gets a fresh id, so a count never lands on an
// outline that did not own the crossed cell, even after earlier outlines were dropped.
class Tracer {
 public:
  explicit Tracer(CellGrid& grid) : grid_(grid) {
    outlines_.reserve(5);
    walk_.reserve(kMinOutlinePoints);
  }

  std::vector<Outline> Run() {
    const int32_t width = grid_.Width();
    for (int32_t y = grid_.Height() - 1; y >= 0; --y) {
      // Inside a run of equal pixels in both rows there is no outline: skip it quickly.
      const uint8_t* row = grid_.SolidRow(y);
      const uint8_t* above = y + 1 < grid_.Height() ? grid_.SolidRow(y + 1) : nullptr;
      for (int32_t x = width - 1; x >= 1; --x) {
        const uint8_t up = above != nullptr ? above[x] : 0;
        const uint8_t upLeft = above != nullptr ? above[x - 1] : 0;
        if (row[x] == row[x - 1] && up == upLeft && up == row[x]) continue;
        if (IsWalkStart(CellCase(grid_, x, y)) && grid_.At(x, y).visited == 0) {
          Walk(x, y);
          --x;  // the cell left of a walk's start is never a start of its own
        }
      }
    }
    DropOverlapped();
    return std::move(outlines_);
  }

 private:
  void Walk(int32_t x0, int32_t y0) {
    const auto id = static_cast<uint32_t>(overlaps_.size());
    overlaps_.push_back(0);
    walk_.clear();
    const int32_t width = grid_.Width();
    const int32_t height = grid_.Height();
    // A walk returns to its start or leaves the grid; the bound only guards against a cycle.
    const size_t maxSteps = 4 * static_cast<size_t>(width) * static_cast<size_t>(height) + 4;
    Direction previous = Direction::kNone;
    int32_t x = x0;
    int32_t y = y0;
    while (walk_.size() < maxSteps) {
      walk_.push_back(FluidVector2{static_cast<float>(x), static_cast<float>(y)});
      GroundCell& cell = grid_.Own(x, y);
      if (cell.visited == 0) {
        cell.visited = 1;
        cell.contourId = id;
      } else if (cell.contourId != id) {
        ++overlaps_[cell.contourId];
        cell.contourId = id;
      }
      const Direction next = NextDirection(CellCase(grid_, x, y), previous);
      if (next == Direction::kNone) break;
      if (next == Direction::kUp) ++y;
      if (next == Direction::kDown) --y;
      if (next == Direction::kLeft) --x;
      if (next == Direction::kRight) ++x;
      previous = next;
      if (x < 1 || y < 0 || x > width - 2 || y > height - 1 || (x == x0 && y == y0)) break;
    }
    if (walk_.size() < kMinOutlinePoints) return;
    Outline outline;
    outline.id = id;
    outline.points = walk_;
    outlines_.push_back(std::move(outline));
  }

  // Drops much-overlapped outlines by moving the last outline into their place; the moved one is
  // examined in its turn.
  void DropOverlapped() {
    size_t k = 0;
    while (k < outlines_.size()) {
      outlines_[k].overlaps = overlaps_[outlines_[k].id];
      if (outlines_[k].overlaps >= kMaxOutlineOverlaps) {
        if (k + 1 != outlines_.size()) outlines_[k] = std::move(outlines_.back());
        outlines_.pop_back();
      } else {
        ++k;
      }
    }
  }

  CellGrid& grid_;
  std::vector<Outline> outlines_;
  std::vector<int32_t> overlaps_;
  std::vector<FluidVector2> walk_;
};

FluidVector2 AtCorner(FluidVector2 p) { return {p.x + kCornerOffset.x, p.y + kCornerOffset.y}; }

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Octant 0 ... 7 of a segment's normal direction, from the segment's offset d.
int NormalOctant(FluidVector2 d) {
  auto degrees = static_cast<int32_t>(std::atan2(-d.x, d.y) * kDegreesPerRadian);
  if (degrees < 0) degrees += 360;
  return degrees / 45;
}

}  // namespace

int CellCase(const CellGrid& grid, int32_t x, int32_t y) {
  return (grid.Solid(x - 1, y + 1) ? 1 : 0) | (grid.Solid(x, y + 1) ? 2 : 0) |
         (grid.Solid(x - 1, y) ? 4 : 0) | (grid.Solid(x, y) ? 8 : 0);
}

std::vector<Outline> TraceOutlines(CellGrid& grid) { return Tracer(grid).Run(); }

std::vector<FluidVector2> SmoothOutline(const std::vector<FluidVector2>& points) {
  const size_t n = points.size();
  assert(n >= 3);
  std::vector<FluidVector2> vertices;
  vertices.reserve(n / kSmoothingGroup + 3);
  vertices.push_back(AtCorner(points[0]));
  float sumX = 0.0f;
  float sumY = 0.0f;
  int32_t grouped = 0;
  for (size_t i = 1; i + 1 < n; ++i) {
    sumX += points[i].x;
    sumY += points[i].y;
    ++grouped;
    if (i % kSmoothingGroup == 0 || i == n - 2) {
      const auto count = static_cast<float>(grouped);
      vertices.push_back(AtCorner(FluidVector2{sumX / count, sumY / count}));
      sumX = sumY = 0.0f;
      grouped = 0;
    }
  }
  vertices.push_back(AtCorner(points[n - 1]));

  const FluidVector2 first = points[0];
  const FluidVector2 last = points[n - 1];
  if (Length(first.x - last.x, first.y - last.y) < kClosedOutlineGap) {
    const size_t m = vertices.size();
    const FluidVector2 join{
        (vertices[m - 2].x + vertices[m - 1].x + vertices[0].x + vertices[1].x) / 4.0f,
        (vertices[m - 2].y + vertices[m - 1].y + vertices[0].y + vertices[1].y) / 4.0f};
    vertices[0] = join;
    vertices[m - 1] = join;
  }
  return vertices;
}

FluidVector2 SegmentNormal(FluidVector2 a, FluidVector2 b) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float length = Length(dx, dy) + kTinyDistance;
  return {dy / length, -dx / length};
}

std::vector<FluidVector2> PadOutline(const std::vector<FluidVector2>& vertices,
                                     const float padding[8]) {
  const size_t m = vertices.size();
  assert(m >= 2);
  std::vector<FluidVector2> padded(vertices);
  FluidVector2 previousNormal{0.0f, 0.0f};
  float lastPadding = 0.0f;
  for (size_t k = 0; k + 1 < m; ++k) {
    const FluidVector2 n = SegmentNormal(vertices[k], vertices[k + 1]);
    const float sumX = previousNormal.x + n.x;
    const float sumY = previousNormal.y + n.y;
    const float length = Length(sumX, sumY) + kTinyDistance;
    const FluidVector2 vertexNormal{sumX / length, sumY / length};
    const FluidVector2 d{vertices[k + 1].x - vertices[k].x, vertices[k + 1].y - vertices[k].y};
    const float pad = padding[NormalOctant(d)];
    padded[k].x -= vertexNormal.x * pad;
    padded[k].y -= vertexNormal.y * pad;
    previousNormal = n;
    lastPadding = pad;
  }
  padded[m - 1].x -= previousNormal.x * lastPadding;
  padded[m - 1].y -= previousNormal.y * lastPadding;
  return padded;
}

}  // namespace fluid_solver

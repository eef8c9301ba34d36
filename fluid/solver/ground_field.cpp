#include "fluid/solver/ground_field.h"

#include <cassert>
#include <cmath>

#include "fluid/solver/ground_outline.h"
#include "fluid/solver/neighbour_search.h"

namespace fluid_solver {
namespace {

// Spacing of the sample ladders that stamp a wall into the cells on its open side.
constexpr float kDepthStep = 0.1f;
constexpr float kAlongStep = 0.5f;
// The end ladders leave the wall 30 degrees either side of its normal.
constexpr float kCos30 = 0.8660254f;
constexpr float kSin30 = 0.5f;

}  // namespace

GroundField::GroundField(int32_t width, int32_t height, const FluidColor* pixels,
                         const GroundSettings& settings)
    : settings_(settings), grid_(width, height, pixels, settings.threshold) {
  assert(settings.world2collisionScale != 0.0f);
  const std::vector<Outline> outlines = TraceOutlines(grid_);
  const float depth = settings_.fluidR + 1.0f;
  for (const Outline& outline : outlines) BuildWalls(SmoothOutline(outline.points), depth);
  outlineCount_ = outlines.size();
  world_.resize(grid_.SegmentCount());
}

void GroundField::BuildWalls(const std::vector<FluidVector2>& vertices, float depth) {
  const std::vector<FluidVector2> padded = PadOutline(vertices, settings_.padding.data());
  // Outside the texture counts as free, so a solid top row is outlined along the texture's top
  // edge. That edge is no wall: a wall there would push particles out of the level.
  const float topEdge = static_cast<float>(grid_.Height()) - 0.5f;
  for (size_t k = 0; k + 1 < padded.size(); ++k) {
    if (vertices[k].y == topEdge && vertices[k + 1].y == topEdge) continue;
    GroundSegment segment{};
    segment.a = padded[k];
    segment.b = padded[k + 1];
    segment.normal = SegmentNormal(segment.a, segment.b);
    StampSegment(grid_.AddSegment(segment), depth);
  }
}

void GroundField::StampSegment(const GroundSegment* segment, float depth) {
  const FluidVector2 a = segment->a;
  const FluidVector2 b = segment->b;
  const FluidVector2 n = segment->normal;
  const FluidVector2 m1{n.x * kCos30 - n.y * kSin30, n.x * kSin30 + n.y * kCos30};
  const FluidVector2 m2{n.x * kCos30 + n.y * kSin30, -n.x * kSin30 + n.y * kCos30};
  // Consecutive samples of a ladder mostly fall into the same cell; attaching again would change
  // nothing, so only a change of cell is stamped.
  CellGrid& grid = grid_;
  int64_t lastCell = -1;
  auto stamp = [&grid, &lastCell, segment](FluidVector2 p, FluidVector2 direction, float t) {
    int32_t cx = 0;
    int32_t cy = 0;
    if (!CellIndex(p.x + direction.x * t, grid.Width(), &cx) ||
        !CellIndex(p.y + direction.y * t, grid.Height(), &cy)) {
      return;
    }
    const int64_t cell = static_cast<int64_t>(cy) * grid.Width() + cx;
    if (cell == lastCell) return;
    lastCell = cell;
    grid.StampCell(cx, cy, segment);
  };

  // Straight out from both ends, and fanned 30 degrees either side of the normal.
  for (int32_t step = 0;; ++step) {
    const float t = static_cast<float>(step) * kDepthStep;
    if (!(t <= depth)) break;
    stamp(a, n, t);
    stamp(b, n, t);
    stamp(b, m1, t);
    stamp(a, m1, t);
    stamp(a, m2, t);
    stamp(b, m2, t);
  }
  // Straight out from points every half cell along the segment.
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  const float divisor = length + kTinyDistance;
  for (int32_t along = 0;; ++along) {
    const float u = static_cast<float>(along) * kAlongStep;
    if (!(u <= length)) break;
    const FluidVector2 base{a.x + u * dx / divisor, a.y + u * dy / divisor};
    for (int32_t step = 0;; ++step) {
      const float t = static_cast<float>(step) * kDepthStep;
      if (!(t <= depth)) break;
      stamp(base, n, t);
    }
  }
}

void GroundField::SetRotation(float rotation) {
  rotation_ = rotation;
  cos_ = std::cos(rotation);
  sin_ = std::sin(rotation);
}

FluidVector2 GroundField::ToWorldDirection(FluidVector2 n) const {
  return {n.x * cos_ + n.y * sin_, -n.x * sin_ + n.y * cos_};
}

FluidVector2 GroundField::ToWorld(FluidVector2 t) const {
  const FluidVector2 r = ToWorldDirection(
      FluidVector2{t.x - settings_.textureOffset.x, t.y - settings_.textureOffset.y});
  const float scale = settings_.world2collisionScale;
  return {r.x / scale - settings_.worldCollisionOffset.x,
          r.y / scale - settings_.worldCollisionOffset.y};
}

}  // namespace fluid_solver

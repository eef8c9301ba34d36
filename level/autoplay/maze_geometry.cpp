/*
 * Turns closed paths into a list of edges and answers point and segment queries against them. The
 * constructor files each edge under the grid cells its bounding box covers, and SegmentClear walks
 * the cells of its own segment's box. Point queries skip the grid and test the paths as polygons,
 * and IntoChannel builds on them to choose a side of a wall.
 */
#include "level/autoplay/maze_geometry.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "render/utils.h"

namespace fm::autoplay {
namespace {

// Side of a grid cell in level units.
constexpr float kCellSize = 16.0f;

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Whether segments ab and cd cross (touching counts).
bool Crosses(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  // t and u are the crossing's fractions along ab and cd. For (0,0)-(10,0) and (4,-3)-(4,3) the
  // denominator is 60, t is 24/60 = 0.4 and u is 30/60 = 0.5, so they cross.
  const Vector2 r = b - a;
  const Vector2 s = d - c;
  const float denominator = Cross(r, s);
  if (denominator == 0.0f) return false;  // parallel: a wall along the line is met at its ends
  const float t = Cross(c - a, s) / denominator;
  const float u = Cross(c - a, r) / denominator;
  return t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f;
}

}  // namespace

MazeGeometry::MazeGeometry(std::span<const std::vector<Vector2>> paths) : paths_(paths.begin(), paths.end()) {
  Vector2 high{-1e30f};
  low_ = Vector2(1e30f);
  for (const auto& path : paths_)
    for (std::size_t i = 0; i < path.size(); ++i) {
      // The modulo joins the last point to the first, closing the path.
      edges_.push_back({path[i], path[(i + 1) % path.size()]});
      low_ = glm::min(low_, path[i]);
      high = glm::max(high, path[i]);
    }
  if (edges_.empty()) return;
  cell_ = kCellSize;
  // The extra cell holds the remainder and the far border: a width of 40 gives 2 + 1 = 3 columns.
  columns_ = static_cast<int>((high.x - low_.x) / cell_) + 1;
  rows_ = static_cast<int>((high.y - low_.y) / cell_) + 1;
  grid_.resize(static_cast<std::size_t>(columns_ * rows_));
  // A crossing point lies in the boxes of both segments, so the wall and the query share at least
  // one cell.
  for (std::size_t e = 0; e < edges_.size(); ++e) {
    int x0, y0, x1, y1;
    CellOf(glm::min(edges_[e].a, edges_[e].b), x0, y0);
    CellOf(glm::max(edges_[e].a, edges_[e].b), x1, y1);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) grid_[static_cast<std::size_t>(CellIndex(x, y))].push_back(static_cast<int>(e));
  }
  seen_.assign(edges_.size(), -1);
}

// Points beyond the grid are clamped to its border cells. This needs at least one row and column,
// hence the early return for an empty maze in SegmentClear.
void MazeGeometry::CellOf(Vector2 p, int& x, int& y) const {
  x = std::clamp(static_cast<int>(std::floor((p.x - low_.x) / cell_)), 0, columns_ - 1);
  y = std::clamp(static_cast<int>(std::floor((p.y - low_.y) / cell_)), 0, rows_ - 1);
}

bool MazeGeometry::InsideOutline(Vector2 p) const { return !paths_.empty() && Utils::PolygonContainsPoint2(paths_[0], p); }

// Each further path containing the point flips the state: within one it is free, within two it is
// solid again.
bool MazeGeometry::IsFree(Vector2 p) const {
  if (!InsideOutline(p)) return false;
  bool solid = true;  // inside the outline
  for (std::size_t i = 1; i < paths_.size(); ++i) solid = solid != Utils::PolygonContainsPoint2(paths_[i], p);
  return !solid;
}

bool MazeGeometry::SegmentClear(Vector2 a, Vector2 b) const {
  if (edges_.empty()) return true;
  // A new number marks all edges untested without clearing seen_, so an edge listed in several
  // cells is tested once per query. This writes to the object despite const, so concurrent calls
  // must not share one.
  ++query_;
  int x0, y0, x1, y1;
  CellOf(glm::min(a, b), x0, y0);
  CellOf(glm::max(a, b), x1, y1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      for (const int e : grid_[static_cast<std::size_t>(CellIndex(x, y))]) {
        if (seen_[static_cast<std::size_t>(e)] == query_) continue;
        seen_[static_cast<std::size_t>(e)] = query_;
        if (Crosses(a, b, edges_[static_cast<std::size_t>(e)].a, edges_[static_cast<std::size_t>(e)].b)) return false;
      }
  return true;
}

Vector2 MazeGeometry::IntoChannel(Vector2 p, Vector2 edgeDirection, float distance) const {
  const float length = glm::length(edgeDirection);
  if (length == 0.0f) return p;
  // This is the right-hand side of the edge direction, tried first: direction (1,0) gives (0,-1).
  const Vector2 normal = Vector2(edgeDirection.y, -edgeDirection.x) / length;
  if (IsFree(p + normal * distance)) return p + normal * distance;
  if (IsFree(p - normal * distance)) return p - normal * distance;
  return p;
}

}  // namespace fm::autoplay

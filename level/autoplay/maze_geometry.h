// MazeGeometry: the walls of a maze in level space, for judging places and sight lines. The
// collider paths are filled even-odd: inside the first (the slab) and an even number of the rest
// is channel, where the liquid can be; everything else is solid or outside the maze. Edges are
// kept in a uniform grid, so that sight-line tests look only at the walls near the line.
#pragma once

#include <span>
#include <vector>

#include "engine/core/math.h"

namespace fm::autoplay {

/// The solid and free parts of a maze.
class MazeGeometry {
 public:
  MazeGeometry() = default;
  /// The maze of a root collider's paths (level space); path 0 is the outline.
  explicit MazeGeometry(std::span<const std::vector<Vector2>> paths);

  /// Whether `p` lies inside the maze's outline (path 0), in a channel or in the solid.
  bool InsideOutline(Vector2 p) const;
  /// Whether `p` lies in a channel: inside the outline and off the solid area.
  bool IsFree(Vector2 p) const;
  /// Whether the segment from `a` to `b` crosses no wall.
  bool SegmentClear(Vector2 a, Vector2 b) const;
  /// A point `distance` away from the wall point `p` of edge `edge` into the free side, or `p`
  /// itself when neither side is free.
  Vector2 IntoChannel(Vector2 p, Vector2 edgeDirection, float distance) const;

 private:
  struct Edge {
    Vector2 a;
    Vector2 b;
  };
  int CellIndex(int x, int y) const { return y * columns_ + x; }
  void CellOf(Vector2 p, int& x, int& y) const;

  std::vector<std::vector<Vector2>> paths_;
  std::vector<Edge> edges_;
  Vector2 low_{0.0f};
  float cell_ = 1.0f;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<std::vector<int>> grid_;  // edge indices per cell
  mutable std::vector<int> seen_;       // per edge: the query that last tested it
  mutable int query_ = 0;
};

}  // namespace fm::autoplay

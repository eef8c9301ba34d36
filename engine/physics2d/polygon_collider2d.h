// PolygonCollider2D: closed paths in the object's local space, filled even-odd: path 0 is the
// outer outline, later paths cut holes (and holes in holes are islands again). The offset moves
// every point; GetPath answers the paths as they were set, without it.
#pragma once

#include <span>
#include <vector>

#include "engine/physics2d/collider2d.h"

namespace fm {

/// A polygon collider component.
class PolygonCollider2D final : public Collider2D {
 public:
  /// Closed outlines, each a list of points.
  using PathList = std::vector<std::vector<Vector2>>;

  PolygonCollider2D() = default;
  PolygonCollider2D(const PolygonCollider2D& other) = default;

  /// Number of paths.
  int pathCount() const { return static_cast<int>(paths_.size()); }
  /// Sets the number of paths; new paths are empty, extra paths are dropped.
  void SetPathCount(int count);
  /// The points of path `index` (0 <= index < pathCount()), in local space.
  const std::vector<Vector2>& GetPath(int index) const;
  /// Replaces path `index` (0 <= index < pathCount()).
  void SetPath(int index, std::span<const Vector2> points);
  /// Every path, in local space.
  const PathList& paths() const { return paths_; }
  /// Replaces every path at once (one rebuild of the world geometry).
  void SetPaths(std::span<const std::vector<Vector2>> paths);

 protected:
  ColliderId CreateShape(PhysicsWorld2D& world, const ColliderDef& def) const override;

 private:
  PathList paths_;
};

}  // namespace fm

/*
 * Keeps the component's own list of paths and passes each edit on to the world's collider when
 * shapeWorld() gives one. The list is updated first in every setter, so edits made without a world
 * shape are not lost: CreateShape builds from that list.
 */
#include "engine/physics2d/polygon_collider2d.h"

#include <cassert>

namespace fm {

void PolygonCollider2D::SetPathCount(int count) {
  assert(count >= 0);
  paths_.resize(static_cast<std::size_t>(count));
  if (PhysicsWorld2D* world = shapeWorld()) world->SetPolygonPathCount(colliderId(), count);
}

const std::vector<Vector2>& PolygonCollider2D::GetPath(int index) const {
  assert(index >= 0 && index < pathCount());
  return paths_[static_cast<std::size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, std::span<const Vector2> points) {
  assert(index >= 0 && index < pathCount());
  paths_[static_cast<std::size_t>(index)].assign(points.begin(), points.end());
  if (PhysicsWorld2D* world = shapeWorld()) world->SetPolygonPath(colliderId(), index, points);
}

void PolygonCollider2D::SetPaths(std::span<const std::vector<Vector2>> paths) {
  paths_ = PathList(paths.begin(), paths.end());  // a copy first: `paths` may view paths_
  // Passes paths_ rather than `paths`, which may have viewed the old list that the assignment just
  // replaced.
  if (PhysicsWorld2D* world = shapeWorld()) world->SetPolygonPaths(colliderId(), paths_);
}

ColliderId PolygonCollider2D::CreateShape(PhysicsWorld2D& world, const ColliderDef& def) const {
  return world.CreatePolygonCollider(paths_, offset(), def);
}

}  // namespace fm

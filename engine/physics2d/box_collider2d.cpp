/*
 * Keeps a box's size and creates its collider in the physics world from it.
 */
#include "engine/physics2d/box_collider2d.h"

#include <cassert>

namespace fm {

void BoxCollider2D::SetSize(Vector2 size) {
  assert(size.x >= 0.0f && size.y >= 0.0f);
  size_ = size;
  // Without a world only `size_` changes, and CreateShape reads it later.
  if (PhysicsWorld2D* world = shapeWorld()) world->SetBoxSize(colliderId(), size);
}

ColliderId BoxCollider2D::CreateShape(PhysicsWorld2D& world, const ColliderDef& def) const {
  return world.CreateBoxCollider(offset(), size_, def);
}

}  // namespace fm

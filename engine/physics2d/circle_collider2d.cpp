/*
 * Holds the radius in the component and passes changes to the world collider once one exists;
 * CreateShape supplies it at creation.
 */
#include "engine/physics2d/circle_collider2d.h"

#include <cassert>

namespace fm {

void CircleCollider2D::SetRadius(float radius) {
  assert(radius >= 0.0f);
  radius_ = radius;
  if (PhysicsWorld2D* world = shapeWorld()) world->SetCircleRadius(colliderId(), radius);
}

ColliderId CircleCollider2D::CreateShape(PhysicsWorld2D& world, const ColliderDef& def) const {
  return world.CreateCircleCollider(offset(), radius_, def);
}

}  // namespace fm

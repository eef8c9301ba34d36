// CircleCollider2D: a disc of a radius around the offset, in the object's local space. The world
// disc grows with the larger of the object's two scale factors.
#pragma once

#include "engine/physics2d/collider2d.h"

namespace fm {

/// A circle collider component.
class CircleCollider2D final : public Collider2D {
 public:
  CircleCollider2D() = default;
  CircleCollider2D(const CircleCollider2D& other) = default;

  /// Radius in local units.
  float radius() const { return radius_; }
  /// Sets the radius (not negative).
  void SetRadius(float radius);

 protected:
  ColliderId CreateShape(PhysicsWorld2D& world, const ColliderDef& def) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace fm

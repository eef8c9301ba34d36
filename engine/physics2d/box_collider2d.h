// BoxCollider2D: a rectangle of a size centred on the offset, in the object's local space; it
// turns and scales with its object.
#pragma once

#include "engine/physics2d/collider2d.h"

namespace fm {

/// A box collider component.
class BoxCollider2D final : public Collider2D {
 public:
  BoxCollider2D() = default;
  BoxCollider2D(const BoxCollider2D& other) = default;

  /// Width and height in local units.
  Vector2 size() const { return size_; }
  /// Sets the width and height (not negative).
  void SetSize(Vector2 size);

 protected:
  ColliderId CreateShape(PhysicsWorld2D& world, const ColliderDef& def) const override;

 private:
  Vector2 size_{1.0f, 1.0f};
};

}  // namespace fm

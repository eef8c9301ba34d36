// FluidCollider: marks a level piece whose polygon collider the liquid meets. The liquid meets it
// because the collider lies on the "Colliders" layer; this behaviour only keeps a reference to it.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/physics2d/polygon_collider2d.h"

namespace fm {

/// A level piece the liquid collides with.
class FluidCollider final : public Behaviour {
 public:
  /// The polygon collider of the same object, looked up when it wakes.
  Ref<PolygonCollider2D> polygon;

 protected:
  void Awake() override { polygon = GetComponent<PolygonCollider2D>(); }
};

}  // namespace fm

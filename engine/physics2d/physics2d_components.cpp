/*
 * Registers the three collider component types with their settable fields. A shared template
 * registers the type, adds the fields common to all three and returns the builder, so each type
 * chains only its own extra field.
 */
#include "engine/physics2d/physics2d_components.h"

#include "engine/core/component_fields.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/circle_collider2d.h"
#include "engine/physics2d/polygon_collider2d.h"

namespace fm {

namespace {

// Every collider type carries these two.
template <class T>
ComponentFieldsBuilder<T> RegisterCollider(const char* name) {
  return RegisterComponentFields<T>(name)
      .Field("isTrigger", &T::isTrigger, &T::SetIsTrigger)
      .Field("offset", &T::offset, &T::SetOffset);
}

}  // namespace

void RegisterPhysics2DComponents() {
  // The lambda adapts SetPaths to the setter form, taking the collider and the new value.
  RegisterCollider<PolygonCollider2D>("PolygonCollider2D")
      .Field("paths", &PolygonCollider2D::paths,
             [](PolygonCollider2D& collider, const Paths& paths) { collider.SetPaths(paths); });
  RegisterCollider<CircleCollider2D>("CircleCollider2D")
      .Field("radius", &CircleCollider2D::radius, &CircleCollider2D::SetRadius);
  RegisterCollider<BoxCollider2D>("BoxCollider2D").Field("size", &BoxCollider2D::size, &BoxCollider2D::SetSize);
}

}  // namespace fm

// Registration of the 2D collider components with the component registry, with the fields that
// scene files set.
#pragma once

namespace fm {

/// Registers "PolygonCollider2D", "CircleCollider2D" and "BoxCollider2D" with their authored
/// fields. Safe to call more than once.
void RegisterPhysics2DComponents();

}  // namespace fm

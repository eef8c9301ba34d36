// Collider2D: the component side of a 2D collider. Each collider component owns one collider of
// the default physics world (Physics2D::defaultWorld()) and keeps it in step with its object:
//
//   - the world collider is made when the component first wakes (its object active in a loaded
//     scene), at the object's current pose, and destroyed with the component;
//   - it is reported by world queries only while the component is enabled and its object is
//     active (a disabled collider still answers the per-collider queries below);
//   - moved transforms and changed layers reach the world at its next SyncTransforms
//     (Physics2D::SyncTransforms()): the components register a before-sync hook with the world
//     that stages the pose of every live collider whose transform version moved, and the world
//     then applies the staged poses. Call it before querying the world in a frame.
//
// Geometry and settings made before the component wakes are kept in the component and handed to
// the world collider when it is made. The world collider's user pointer is the component, so a
// ColliderId from a world query leads back to it (FromColliderId).
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/behaviour.h"
#include "engine/core/bounds.h"
#include "engine/core/math.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/physics_world2d.h"
#include "engine/physics2d/unique_collider.h"

namespace fm {

/// Base of the 2D collider components (polygon, circle, box).
class Collider2D : public Behaviour {
 public:
  /// Most results OverlapCircle may be asked for at once.
  static constexpr std::size_t kMaxOverlapResults = 64;

  ~Collider2D() override;

  /// Whether the collider is a trigger (reported only to queries that ask for triggers).
  bool isTrigger() const { return isTrigger_; }
  /// Makes the collider a trigger or a solid.
  void SetIsTrigger(bool isTrigger);
  /// Local offset of the geometry from the object's origin.
  Vector2 offset() const { return offset_; }
  /// Moves the geometry relative to the object's origin.
  void SetOffset(Vector2 offset);

  /// World-space bounding box at the last synchronised pose, at the object's depth with no
  /// thickness (an empty box at the object's position before the collider has woken).
  Bounds bounds() const;
  /// Nearest point of the solid area to `position`: the position itself when it lies inside
  /// (and before the collider has woken).
  Vector2 ClosestPoint(Vector2 position) const {
    if (PhysicsWorld2D* world = shapeWorld()) return world->ClosestPoint(colliderId(), position);
    return position;
  }
  /// Whether `point` lies in the solid area (false before the collider has woken).
  bool OverlapPoint(Vector2 point) const;

  /// Handle of the world collider; null until the component has woken.
  ColliderId colliderId() const { return shape_.id(); }
  /// The component owning a collider of the default world; null for a stale handle or a
  /// collider that no component owns.
  static Collider2D* FromColliderId(ColliderId id);

  /// Collider components meeting the closed disc, passing the filter, in creation order; writes
  /// at most results.size() (<= kMaxOverlapResults) of them and returns how many. No allocation.
  static int OverlapCircle(Vector2 point, float radius, const ContactFilter2D& filter,
                           std::span<Collider2D*> results) {
    assert(results.size() <= kMaxOverlapResults);
    // Inline: the liquid asks twice a frame for each of its particles. Colliders made directly
    // in the world, owned by no component, have no user pointer and are left out.
    return Physics2D::defaultWorld().OverlapCircleUserData(point, radius, filter, results);
  }
 protected:
  Collider2D() = default;
  /// A copy has the same settings and makes its own world collider when it wakes.
  Collider2D(const Collider2D& other);

  /// Makes this collider's geometry in `world` with the given settings.
  virtual ColliderId CreateShape(PhysicsWorld2D& world, const ColliderDef& def) const = 0;
  /// The world holding this collider's geometry, or null before it has woken.
  PhysicsWorld2D* shapeWorld() const { return shape_.world(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static constexpr std::size_t kNotLive = static_cast<std::size_t>(-1);

  // Before-sync hook of the world: every live collider stages its pose and layer if they moved.
  static void StageMovedColliders(PhysicsWorld2D& world);
  void StageIfMoved();
  void AddToLive();
  void RemoveFromLive();

  UniqueCollider shape_;
  Vector2 offset_{0.0f, 0.0f};
  bool isTrigger_ = false;
  std::uint64_t syncedVersion_ = 0;  // transform version of the last staged pose
  int syncedLayer_ = 0;              // layer last given to the world
  std::size_t liveIndex_ = kNotLive;  // place in the list of live colliders
};

}  // namespace fm

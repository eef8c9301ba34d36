// SpecialColliders: the registry of special colliders and the dispatch of the protocol of
// ISpecialFluidCollider, as the game controller keeps it.
//
// The game controller lives above fluid/ and derives from this class (or owns one), and hands it
// to the liquid with Fluid::SetController. The liquid then adds SpecialCollidersAllLayersMask to
// its overlap query and calls the three dispatch functions from every collider pass.
//
// Registered colliders and implementers are held by weak reference: an entry whose collider or
// implementer has been destroyed (a level scene unloaded before the next registration, say) is
// skipped by the dispatch instead of being called.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics2d/collider2d.h"
#include "fluid/special_fluid_collider.h"

namespace fm {

/// Special colliders by collider, in registration order, with their layer masks.
class SpecialColliders {
 public:
  SpecialColliders() = default;
  /// Virtual, so that the liquid can tell whether its controller is an engine object.
  virtual ~SpecialColliders() = default;
  SpecialColliders(const SpecialColliders&) = delete;
  SpecialColliders& operator=(const SpecialColliders&) = delete;

  /// Physics layers of every special collider found by InitSpecialColliders.
  std::int32_t SpecialCollidersAllLayersMask = 0;
  /// Layers of those among them that answer true to CheckCollisionsOnlyOncePerStep.
  std::int32_t SpecialCollidersOncePerStepLayersMask = 0;

  /// Clears the registry and both masks, then registers every component of the loaded scenes,
  /// active or not, that implements ISpecialFluidCollider, under its object's 2D collider.
  void InitSpecialColliders();
  /// Makes `collider` a trigger and maps it to `specialCollider`, replacing an earlier entry for
  /// the same collider in its place. Does not touch the masks.
  void AddSpecialCollider(Collider2D* collider, ISpecialFluidCollider* specialCollider);
  /// Calls OnStartSpecialCollisions on every registered implementer, once per registration.
  void OnStartSpecialCollissions();
  /// Reports particle `particleIdx` to the implementer registered under `hit`, if any.
  void OnSpecialCollission(std::int32_t particleIdx, Collider2D* hit);
  /// Calls OnEndSpecialCollisions on every registered implementer, once per registration.
  void OnEndSpecialCollissions();

  /// Number of registrations.
  int specialColliderCount() const { return static_cast<int>(_specialColliders.size()); }

 private:
  struct Entry {
    Ref<Collider2D> collider;
    ISpecialFluidCollider* special = nullptr;
    Ref<Object> owner;      // the implementer as an engine object, to notice its destruction
    bool hasOwner = false;  // false for an implementer that is no engine object
  };

  // Whether the entry's implementer, when it has one, still exists.
  bool OwnerLive(const Entry& entry) const;
  // Whether both the collider and the implementer still exist.
  bool IsLive(const Entry& entry) const;

  std::vector<Entry> _specialColliders;                           // registration order
  std::unordered_map<const Collider2D*, std::size_t> _byCollider;  // collider -> entry
};

}  // namespace fm

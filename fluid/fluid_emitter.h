// FluidEmitter: fills the region of its object's 2D collider with liquid when its level starts.
#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace fm {

class Collider2D;
class Fluid;

/// Adds particles at random points inside its collider, once, when it starts.
class FluidEmitter final : public Behaviour {
 public:
  /// Draws allowed per particle before a region is taken to have no inside (faulty content).
  static constexpr int kMaxDrawsPerParticle = 100000;

  /// Emission amount, per 300 particles of liquid capacity.
  std::int32_t emitAsStart = 600;

  /// Particles to emit for a liquid of `capacity`: emitAsStart / 300 × capacity, rounded halves
  /// to even.
  static std::int32_t EmissionCount(std::int32_t emitAsStart, std::int32_t capacity);
  /// Adds EmissionCount particles at rest, colour id 0, at points drawn uniformly in the
  /// collider's bounds (x, then y) until one lies inside it. Particles beyond the liquid's
  /// capacity are dropped by the liquid; the draws go on regardless.
  void Emit(Fluid& fluid);

 protected:
  /// Takes the object's collider and fills it into the scene's Fluid.
  void Start() override;

 private:
  Ref<Collider2D> _collider;
};

}  // namespace fm

// ISpecialFluidCollider: how a collectible hears of the particles touching its trigger collider.
//
// In every collider pass of the liquid (two a frame with the usual settings) each registered
// implementer gets one bracket: OnStartSpecialCollisions, then OnCollideWithParticle for every
// particle whose query circle met its registered collider, then OnEndSpecialCollisions. It counts
// between start and end and acts at the end.
#pragma once

#include <cstdint>

namespace fm {

class Collider2D;

/// Implemented by behaviours that want to hear which particles touch their trigger collider.
class ISpecialFluidCollider {
 public:
  /// At the start of a collider pass, before any particle is queried.
  virtual void OnStartSpecialCollisions() = 0;
  /// Particle `pid` (an index into Fluid::particles) met `hit`, the registered collider.
  virtual void OnCollideWithParticle(std::int32_t pid, Collider2D* hit) = 0;
  /// At the end of a collider pass, after every particle.
  virtual void OnEndSpecialCollisions() = 0;
  /// Asked once per registration; answers are gathered into a layer mask that no pass consults.
  virtual bool CheckCollisionsOnlyOncePerStep() = 0;

 protected:
  // Implementers are engine components, owned and destroyed by the engine, never through here.
  ISpecialFluidCollider() = default;
  ISpecialFluidCollider(const ISpecialFluidCollider&) = default;
  ISpecialFluidCollider& operator=(const ISpecialFluidCollider&) = default;
  ~ISpecialFluidCollider() = default;
};

}  // namespace fm

// HiddenCoin: a coin drawn only where the liquid has been. Two particles touching it in one
// collider pass collect it; it then grows and fades out.
#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "fluid/special_fluid_collider.h"

namespace fm {

/// A coin revealed and collected by the liquid.
class HiddenCoin final : public Behaviour, public ISpecialFluidCollider {
 public:
  /// Contacts in one pass that collect the coin.
  static constexpr std::int32_t kCollectContacts = 2;
  /// Seconds of the grow-and-fade animation once collected.
  static constexpr float kCollectDuration = 1.0f;
  /// Scale the coin grows to while it fades.
  static constexpr float kCollectScale = 2.0f;

  HiddenCoin() = default;
  HiddenCoin(const HiddenCoin& other) = default;

  /// Set once collected.
  bool Collected = false;

  /// Contacts counted in the current pass.
  std::int32_t particlesOnThisStep() const { return _particlesOnThisStep; }

  /// Starts counting the contacts of a pass.
  void OnStartSpecialCollisions() override;
  /// Counts one contact.
  void OnCollideWithParticle(std::int32_t pid, Collider2D* hit) override;
  /// Collects the coin when the pass brought kCollectContacts contacts.
  void OnEndSpecialCollisions() override;
  /// Always true.
  bool CheckCollisionsOnlyOncePerStep() override { return true; }

 private:
  void Collect();

  std::int32_t _particlesOnThisStep = 0;
};

}  // namespace fm

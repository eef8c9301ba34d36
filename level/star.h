// Star: a coin of the maze, collected by the liquid itself. In every collider pass it counts the
// touching particles of its own colour; ten or more in one pass collect it. It spins about its own
// vertical axis with two copies of its sprite turned by 30 and 60 degrees, so that it reads as a
// turning solid, and bobs up and down.
#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "fluid/special_fluid_collider.h"

namespace fm {

/// A coin collected by enough particles of its colour touching it in one pass.
class Star final : public Behaviour, public ISpecialFluidCollider {
 public:
  /// Same-colour contacts in one pass that collect the coin.
  static constexpr std::int32_t kCollectContacts = 10;
  /// Seconds the coin takes to shrink away once collected.
  static constexpr float kCollectDuration = 0.5f;
  /// Alpha of the coin's sprite and of its two copies.
  static constexpr float kSpriteAlpha = 0.75f;

  Star() = default;
  Star(const Star& other) = default;

  // --- Fields, in their authored order ------------------------------------------------------

  /// Set once collected.
  bool Collected = false;
  /// Spin in degrees per second about the coin's own vertical axis.
  float rotationSpeed = 90.0f;
  /// Bobbing amplitude in world units.
  float moveAmplitude = 2.0f;
  /// Bobbing angular speed in radians per second.
  float moveSpeed = 2.0f;
  /// Colour id of the particles that collect the coin; the default matches no particle.
  std::int32_t colorID = -1;

  /// Same-colour contacts counted in the current pass.
  std::int32_t colorParticlesOnThisStep() const { return _colorParticlesOnThisStep; }

  // --- Special-collider protocol ------------------------------------------------------------

  /// Starts counting the contacts of a pass.
  void OnStartSpecialCollisions() override;
  /// Counts particle `pid` when it has the coin's colour and the coin is not collected.
  void OnCollideWithParticle(std::int32_t pid, Collider2D* hit) override;
  /// Collects the coin when the pass brought kCollectContacts same-colour contacts.
  void OnEndSpecialCollisions() override;
  /// Always true.
  bool CheckCollisionsOnlyOncePerStep() override { return true; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Collect();

  std::int32_t _colorParticlesOnThisStep = 0;
  Vector3 _itinialPos{0.0f};
  float _time = 0.0f;
};

}  // namespace fm

// Key: a key lying in the maze, revealed by the liquid like a hidden sprite. Two particles
// touching it in one collider pass collect it: it leaves the level, flies to the next free key
// icon of the HUD and, on arrival, adds one key (three at most) to the saved progress.
#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/gfx/material_property_block.h"
#include "fluid/special_fluid_collider.h"
#include "level/hidden_sprite.h"

namespace fm {

class Graphic;
class Renderer;

/// The world point in the depth plane `z` under a HUD element's pivot, as the game's main camera
/// sees it (the screen point itself when there is no camera).
Vector3 WorldPointUnderHudElement(const Graphic& element, float z);

/// A key collected by the liquid and flown to the HUD's key icons.
class Key final : public Behaviour, public ISpecialFluidCollider {
 public:
  /// Contacts in one pass that collect the key.
  static constexpr std::int32_t kCollectContacts = 2;
  /// Seconds of the flight to the key icon.
  static constexpr float kFlightDuration = 1.0f;
  /// Most keys a player holds.
  static constexpr std::int32_t kMaxKeys = 3;

  Key() = default;
  Key(const Key& other) = default;

  /// True once collected.
  bool isCollected() const { return _isCollected; }
  /// The key's rectangle in the level sprite's normalised coordinates.
  Vector4 fluidMaskUVRect() const { return _fluidMaskUVRect; }
  /// Contacts counted in the current pass.
  std::int32_t particlesOnThisStep() const { return _particlesOnThisStep; }

  /// Starts counting the contacts of a pass.
  void OnStartSpecialCollisions() override;
  /// Counts one contact.
  void OnCollideWithParticle(std::int32_t pid, Collider2D* hit) override;
  /// Collects the key when the pass brought kCollectContacts contacts.
  void OnEndSpecialCollisions() override;
  /// Always true.
  bool CheckCollisionsOnlyOncePerStep() override { return true; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Collect();
  void CreditKey();

  Ref<Renderer> _renderer;
  MaterialPropertyBlock _propBlock;
  Vector4 _fluidMaskUVRect = kFullMaskUVRect;
  bool _isCollected = false;
  std::int32_t _particlesOnThisStep = 0;
  bool _keyCredited = false;  // the key reached the saved progress
};

}  // namespace fm

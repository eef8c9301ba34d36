// Crystal: a quest item. It counts every particle contact for as long as it is on show and is
// collected once the running total passes toCollectCount; its progress ring shows the share
// reached ("_Progress"). Collected, it flies to its quest icon in the level HUD and tells its
// level, which shows the next crystal of the quest or completes the level.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/gfx/material_property_block.h"
#include "engine/tween/tween.h"
#include "fluid/special_fluid_collider.h"

namespace fm {

class LevelObject;
class Renderer;

/// Shader float of the progress ring: contacts so far over contacts needed.
inline constexpr std::string_view kCrystalProgressProperty = "_Progress";

/// A quest crystal filled by the liquid.
class Crystal final : public Behaviour, public ISpecialFluidCollider {
 public:
  /// Seconds of the flight to the quest icon.
  static constexpr float kFlightDuration = 1.0f;

  Crystal() = default;
  Crystal(const Crystal& other) = default;

  // --- Fields, in their authored order ------------------------------------------------------

  /// Contacts needed; a quest sets it to the same value for every crystal.
  std::int32_t toCollectCount = 500;
  /// The progress ring; its shader reads "_Progress".
  Ref<Renderer> collectProgress;
  /// Set once collected.
  bool Collected = false;
  /// Bobbing amplitude in world units.
  float moveAmplitude = 2.0f;
  /// Bobbing angular speed in radians per second.
  float moveSpeed = 2.0f;

  /// Contacts counted since the crystal started; never reset.
  std::int32_t totalParticlesCount() const { return _totalParticlesCount; }
  /// The level that owns the crystal, found among its parents at start.
  LevelObject* level() const { return _level; }

  /// Activates the crystal and pops it up from nothing: to 1.25 over 0.5 s, then to 1 over 0.25 s.
  void ShowWithAnimation();

  // --- Special-collider protocol ------------------------------------------------------------

  /// Nothing: contacts accumulate across passes.
  void OnStartSpecialCollisions() override {}
  /// Counts one contact.
  void OnCollideWithParticle(std::int32_t pid, Collider2D* hit) override;
  /// Collects the crystal once the running total exceeds toCollectCount.
  void OnEndSpecialCollisions() override;
  /// Always true.
  bool CheckCollisionsOnlyOncePerStep() override { return true; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Collect();
  void FlyToQuestIcon();

  std::int32_t _totalParticlesCount = 0;
  MaterialPropertyBlock _propBlock;
  Vector3 _itinialPos{0.0f};
  float _time = 0.0f;
  Ref<LevelObject> _level;
  Sequence _scaleAnimation;  // the pop-up or swell running now, during which the size is not kept
};

}  // namespace fm

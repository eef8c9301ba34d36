/*
 * Tallies the liquid's contacts between the start and end callbacks of a pass. Once enough arrive
 * the coin is marked collected before its animation starts, so later passes cannot collect it
 * twice.
 */
#include "level/hidden_coin.h"

#include "engine/core/game_object.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/tween/property_tweens.h"
#include "engine/tween/transform_tweens.h"
#include "level/level_object.h"

namespace fm {

void HiddenCoin::OnStartSpecialCollisions() { _particlesOnThisStep = 0; }

void HiddenCoin::OnCollideWithParticle(std::int32_t pid, Collider2D* hit) {
  (void)pid;
  (void)hit;
  ++_particlesOnThisStep;
}

void HiddenCoin::OnEndSpecialCollisions() {
  if (!Collected && _particlesOnThisStep >= kCollectContacts) Collect();
}

void HiddenCoin::Collect() {
  Collected = true;
  RequestHardHaptic();
  GameObject* object = &gameObject();
  Tween grow = DOScale(transform(), Vector3(kCollectScale), kCollectDuration);
  // The object is switched off when the fade ends; without a sprite there is no fade, so the
  // growth tween carries that callback.
  if (auto* sprite = GetComponent<SpriteRenderer>()) {
    DOColor(*sprite, kColorClear, kCollectDuration).OnComplete([object] { object->SetActive(false); });
  } else {
    grow.OnComplete([object] { object->SetActive(false); });
  }
}

}  // namespace fm

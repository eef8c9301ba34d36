/*
 * Runs a coin from its look at start to its collection. Start builds the sprite copies and picks a
 * random turn and bob phase; Update then spins and bobs the coin. In a collider pass the counter
 * is cleared, raised per matching particle and judged at the end, so the three callbacks must come
 * in that order. Reaching the threshold starts a shrink tween that finally deactivates the object.
 */
#include "level/star.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/tween/transform_tweens.h"
#include "fluid/fluid.h"
#include "level/game.h"
#include "level/level_object.h"
#include "render/utils.h"

namespace fm {

namespace {

// The two copies of the coin's sprite: turn about the vertical axis and squeeze.
struct SpriteCopy {
  float degrees;
  Vector3 scale;
};
constexpr SpriteCopy kSpriteCopies[] = {{60.0f, {0.9f, 1.0f, 1.0f}}, {30.0f, {1.0f, 0.9f, 1.0f}}};

}  // namespace

void Star::Start() {
  if (auto* sprite = GetComponent<SpriteRenderer>()) {
    Color color = sprite->color();
    color.a = kSpriteAlpha;
    sprite->SetColor(color);
    for (const SpriteCopy& copy : kSpriteCopies) {
      // The copies are children of the coin, so its spin carries them.
      SpriteRenderer& clone = Utils::CreateSpriteClone(*sprite, transform());
      Transform& t = clone.transform();
      t.SetLocalPosition(Vector3(0.0f));
      t.SetLocalEulerAngles(Vector3(0.0f, copy.degrees, 0.0f));
      t.SetLocalScale(copy.scale);
      clone.SetColor(color);
    }
  }
  Collected = false;
  transform().Rotate(Vector3(0.0f, static_cast<float>(Random::Range(0, 180)), 0.0f));
  // Update bobs about this stored position instead of adding to the current one, so the height
  // does not drift.
  _itinialPos = transform().localPosition();
  _time = static_cast<float>(Random::Range(0, 100));
}

void Star::Update() {
  const float dt = Time::deltaTime();
  transform().Rotate(Vector3(0.0f, rotationSpeed * dt, 0.0f));
  _time += dt;
  transform().SetLocalPosition(
      Vector3(_itinialPos.x, _itinialPos.y + std::sin(_time * moveSpeed) * moveAmplitude, _itinialPos.z));
}

void Star::OnStartSpecialCollisions() { _colorParticlesOnThisStep = 0; }

void Star::OnCollideWithParticle(std::int32_t pid, Collider2D* hit) {
  (void)hit;
  if (Collected) return;
  const Game* game = Game::Instance();
  const Fluid* fluid = game != nullptr ? game->fluid.get() : nullptr;
  if (fluid == nullptr) return;
  if (static_cast<std::int32_t>(fluid->particles[static_cast<std::size_t>(pid)].color) == colorID) {
    ++_colorParticlesOnThisStep;
  }
}

void Star::OnEndSpecialCollisions() {
  if (!Collected && _colorParticlesOnThisStep >= kCollectContacts) Collect();
}

void Star::Collect() {
  // Set before the shrink begins, so passes during its 0.5 seconds neither count nor collect
  // again.
  Collected = true;
  RequestHardHaptic();
  GameObject* object = &gameObject();
  DOScale(transform(), Vector3(0.0f), kCollectDuration).OnComplete([object] { object->SetActive(false); });
}

}  // namespace fm

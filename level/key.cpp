/*
 * Counts liquid contacts per pass and, once enough arrive, detaches the key, flies it to a HUD
 * icon and adds it to the saved progress. The credit comes from the end of the flight or from the
 * key's destruction, whichever happens first.
 */
#include "level/key.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/renderer.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "level/game.h"
#include "level/level_object.h"
#include "meta/hud.h"
#include "meta/top_keys.h"
#include "meta/user_progress.h"

namespace fm {

Vector3 WorldPointUnderHudElement(const Graphic& element, float z) {
  const RectTransform* rect = element.rectTransform();
  // An element without a rect transform has its plain position taken as the screen point.
  const Vector2 screen = rect != nullptr ? rect->screenPosition() : Vector2(element.transform().position());
  const Game* game = Game::Instance();
  const Camera* camera = game != nullptr ? game->MainCamera.get() : nullptr;
  if (camera == nullptr) return Vector3(screen.x, screen.y, z);
  const Vector3 world = camera->ScreenToWorldPoint(Vector3(screen.x, screen.y, 0.0f));
  return Vector3(world.x, world.y, z);
}

void Key::Start() {
  _renderer = GetComponent<Renderer>();
  if (_renderer) _fluidMaskUVRect = FluidMaskUVRect(*_renderer);
}

void Key::Update() {
  // A parent scale of 2 gives a local scale of 0.5. Only x is read, so this relies on the level
  // being scaled evenly. After Collect there is no parent and the scale is left alone.
  if (const Transform* parent = transform().parent()) {
    // The key keeps its size whatever the level's scale.
    transform().SetLocalScale(Vector3(1.0f) / parent->localScale().x);
  }
  if (_renderer) SetFluidMaskUVRect(*_renderer, _propBlock, _fluidMaskUVRect);
}

void Key::OnStartSpecialCollisions() { _particlesOnThisStep = 0; }

void Key::OnCollideWithParticle(std::int32_t pid, Collider2D* hit) {
  (void)pid;
  (void)hit;
  ++_particlesOnThisStep;
}

void Key::OnEndSpecialCollisions() {
  if (!_isCollected && _particlesOnThisStep >= kCollectContacts) Collect();
}

void Key::Collect() {
  _isCollected = true;
  RequestHardHaptic();
  transform().SetParent(nullptr);

  // The icon of the next key slot; with every slot full, the last one.
  Image* icon = nullptr;
  const HUD* hud = HUD::Instance();
  if (hud != nullptr && hud->keys && !hud->keys->keys.empty()) {
    const int last = static_cast<int>(hud->keys->keys.size()) - 1;
    // The count is read before this key is credited, so it is also the index of the next free
    // slot: with one key held, icon 1. Three held with three icons clamps to 2.
    const int k = std::clamp(UserProgress::Instance().KeysCount(), 0, last);
    icon = hud->keys->keys[static_cast<std::size_t>(k)];
  }
  const Vector3 target =
      icon != nullptr ? WorldPointUnderHudElement(*icon, transform().position().z) : transform().position();

  DORotate(transform(), Vector3(0.0f), kFlightDuration).SetEase(Ease::InPower);
  // The tween stops with the key: the callback never outlives it.
  DOMove(transform(), target, kFlightDuration).SetEase(Ease::InPower).OnComplete([this, icon = Ref<Image>(icon)] {
    if (icon) icon->SetColor(kColorWhite);
    CreditKey();
  });
}

void Key::OnDestroy() {
  // A level left while the key was still flying keeps the key all the same.
  if (_isCollected) CreditKey();
}

void Key::CreditKey() {
  // Arrival and OnDestroy both come here, so a key that landed and is destroyed later must not
  // count again.
  if (_keyCredited) return;
  _keyCredited = true;
  UserProgress& progress = UserProgress::Instance();
  progress.SetKeysCount(std::min(kMaxKeys, progress.KeysCount() + 1));
  progress.SaveToDisk();
}

}  // namespace fm

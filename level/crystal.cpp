/*
 * Runs a collectable that bobs in place, counts particle contacts and flies to a HUD icon once it
 * has enough. Contacts only raise a counter; the threshold is tested in OnEndSpecialCollisions,
 * which starts the collection. Update and the tweens share the transform, so Update leaves the
 * scale alone while _scaleAnimation is active and stops writing the position once Collected is
 * set.
 */
#include "level/crystal.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/gfx/renderer.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "level/key.h"
#include "level/level_object.h"
#include "meta/hud.h"
#include "meta/level_ui.h"

namespace fm {

namespace {

// Appearing animation: overshoot, then settle.
constexpr float kShowOvershootScale = 1.25f;
constexpr float kShowOvershootSeconds = 0.5f;
constexpr float kShowSettleSeconds = 0.25f;
// Collection: the crystal swells while it flies, then shrinks back.
constexpr float kCollectSwellScale = 1.2f;
constexpr float kCollectSwellSeconds = 0.5f;
// The quest icon's pulse on arrival.
constexpr float kIconPulseScale = 1.25f;
constexpr float kIconPulseUpSeconds = 0.2f;
constexpr float kIconPulseDownSeconds = 0.1f;

}  // namespace

void Crystal::Start() {
  _level = GetComponentInParent<LevelObject>();
  Collected = false;
  _itinialPos = transform().localPosition();
  // A random starting phase, so that crystals in one level need not bob in step.
  _time = static_cast<float>(Random::Range(0, 100));
  _totalParticlesCount = 0;
}

void Crystal::Update() {
  const Transform* parent = transform().parent();
  // The crystal keeps its size whatever the level's scale, except while it pops up or swells.
  if (parent != nullptr && !_scaleAnimation.IsActive()) {
    // Cancels the parent's scale: under a level scaled by 2 the local scale becomes 0.5.
    transform().SetLocalScale(Vector3(1.0f) / parent->localScale().x);
  }
  if (!Collected) {
    _time += Time::deltaTime();
    // The offset is added to the stored start position, not the current one, so the bobbing can't
    // drift.
    transform().SetLocalPosition(
        Vector3(_itinialPos.x, _itinialPos.y + std::sin(_time * moveSpeed) * moveAmplitude, _itinialPos.z));
  }
  if (collectProgress) {
    // A threshold of zero or less shows as full and avoids the division; otherwise 30 contacts of
    // 120 give 0.25.
    const float progress = toCollectCount > 0
                               ? static_cast<float>(_totalParticlesCount) / static_cast<float>(toCollectCount)
                               : 1.0f;
    collectProgress->GetPropertyBlock(_propBlock);
    _propBlock.SetFloat(kCrystalProgressProperty, progress);
    collectProgress->SetPropertyBlock(_propBlock);
  }
}

void Crystal::ShowWithAnimation() {
  gameObject().SetActive(true);
  transform().SetLocalScale(Vector3(0.0f));
  _scaleAnimation = Sequence::Create()
                        .Append(DOScale(transform(), Vector3(kShowOvershootScale), kShowOvershootSeconds))
                        .Append(DOScale(transform(), Vector3(1.0f), kShowSettleSeconds));
}

void Crystal::OnCollideWithParticle(std::int32_t pid, Collider2D* hit) {
  (void)pid;
  (void)hit;
  // The particle's id is ignored, so repeated contacts by one particle each count.
  ++_totalParticlesCount;
}

void Crystal::OnEndSpecialCollisions() {
  // The count must exceed the threshold: with 50, the 51st contact is the one that collects.
  // Collected keeps this from happening twice.
  if (!Collected && _totalParticlesCount > toCollectCount) Collect();
}

void Crystal::Collect() {
  // The flight picks its icon from the level's collected count, so it starts before this crystal
  // is marked and reported.
  FlyToQuestIcon();
  Collected = true;
  if (_level) _level->OnQuestItemCollected(*this);
}

void Crystal::FlyToQuestIcon() {
  // This crystal is not counted yet: it flies to the first icon not taken.
  Image* icon = nullptr;
  const HUD* hud = HUD::Instance();
  if (hud != nullptr && hud->levelUI) {
    const auto& icons = hud->levelUI->questItems;
    const int k = _level ? _level->GetCollectedQuestItemsCount() : 0;
    if (k >= 0 && static_cast<std::size_t>(k) < icons.size()) icon = icons[static_cast<std::size_t>(k)];
  }
  Transform& t = transform();
  // Without an icon the crystal moves to where it already is, yet the tween still completes and
  // hides it.
  const Vector3 target = icon != nullptr ? WorldPointUnderHudElement(*icon, t.position().z) : t.position();
  const Vector3 turn = icon != nullptr ? icon->transform().eulerAngles() : t.eulerAngles();

  DORotate(t, turn, kFlightDuration).SetEase(Ease::InPower);
  _scaleAnimation = Sequence::Create()
                        .Append(DOScale(t, Vector3(kCollectSwellScale), kCollectSwellSeconds).SetEase(Ease::InPower))
                        .Append(DOScale(t, Vector3(1.0f), kCollectSwellSeconds).SetEase(Ease::InPower));
  GameObject* object = &gameObject();
  DOMove(t, target, kFlightDuration).SetEase(Ease::InPower).OnComplete([object, icon = Ref<Image>(icon)] {
    if (icon) {
      icon->SetColor(kColorWhite);
      Transform& iconTransform = icon->transform();
      DOScale(iconTransform, Vector3(kIconPulseScale), kIconPulseUpSeconds).SetEase(Ease::OutExpo);
      // The delay equals the growth time, so shrinking starts at 0.2 s, as the growth ends, and
      // the pulse lasts 0.3 s.
      DOScale(iconTransform, Vector3(1.0f), kIconPulseDownSeconds).SetDelay(kIconPulseUpSeconds);
    }
    object->SetActive(false);
  });
}

}  // namespace fm

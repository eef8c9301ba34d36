#include "level/level_object.h"

#include <cassert>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/instantiate.h"
#include "engine/gfx/particle_effect.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/polygon_collider2d.h"
#include "engine/tween/tween.h"
#include "fluid/fluid_emitter.h"
#include "level/crystal.h"
#include "level/game.h"
#include "level/hidden_coin.h"
#include "level/key.h"
#include "level/star.h"
#include "meta/haptic.h"
#include "meta/hud.h"
#include "meta/moruna_game_config.h"
#include "render/utils.h"

namespace fm {

namespace {

// Clearance of the farthest-position queries, per unit of level scale.
constexpr float kRemoteMinDistPerScale = 20.0f;
// Largest difference of the two distances of a position "about as far" from two points.
constexpr float kRemoteMaxDistanceDifference = 20.0f;
// Depth of collectibles in front of the level.
constexpr float kCollectableZ = -1.0f;
// Answer of the farthest-position queries when there is no free position.
constexpr Vector3 kNoRemotePosition{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), 0.0f};

constexpr EnumName<LevelObject::CameraType> kCameraTypeNames[] = {
    {"Fixed", LevelObject::CameraType::Fixed},
    {"ScaleToFit", LevelObject::CameraType::ScaleToFit},
    {"MoveToFitFluid", LevelObject::CameraType::MoveToFitFluid},
};

// Copies `templ` under `parent`, placed at world `position`, and returns the copy's component
// (activated: templates live switched off in the master scene).
template <class T>
T& PlaceCopy(const T& templ, Transform& parent, Vector3 position) {
  T& copy = Instantiate(templ, &parent);
  copy.transform().SetPosition(position);
  copy.gameObject().SetActive(true);
  return copy;
}

}  // namespace

void RequestHardHaptic() {
  Game* game = Game::Instance();
  if (game != nullptr && game->haptic) game->haptic->TriggerHardHaptic();
}

std::span<const EnumName<LevelObject::CameraType>> LevelObject::CameraTypeNames() { return kCameraTypeNames; }

void LevelObject::Awake() {
  transform().SetPosition(kLevelPosition);
  _sprite = GetComponent<SpriteRenderer>();
  if (_sprite) _sprite->SetColor(kColorWhite);
}

// --- Level set-up ---------------------------------------------------------------------------

void LevelObject::AddCoins() {
  Game* game = Game::Instance();
  if (game == nullptr) return;
  const bool hidden = MorunaGameConfig::Current().use_hidden_coins >= 1;
  const Star* coin = game->coinPrefub;
  const HiddenCoin* hiddenCoin = game->hiddenCoinPrefub;
  if (hidden ? hiddenCoin == nullptr : coin == nullptr) return;
  ForEachNotCollidedPos(kCoinsSearchStep, kCoinsMinDistFromCollider, [&](Vector3 position) {
    if (hidden) {
      PlaceCopy(*hiddenCoin, transform(), position);
    } else {
      PlaceCopy(*coin, transform(), position);
    }
  });
}

void LevelObject::RemoveKey() {
  if (Key* key = GetComponentInChildren<Key>()) Destroy(&key->gameObject());
}

void LevelObject::RemoveQuestItems() {
  for (Crystal* crystal : GetComponentsInChildren<Crystal>()) Destroy(&crystal->gameObject());
}

bool LevelObject::StartQuest() {
  _questItems.clear();
  for (Crystal* crystal : GetComponentsInChildren<Crystal>()) _questItems.emplace_back(crystal);
  if (_questItems.empty()) return false;
  for (const Ref<Crystal>& crystal : _questItems) crystal->gameObject().SetActive(false);
  Crystal& first = *_questItems.front();
  first.ShowWithAnimation();
  first.toCollectCount = kQuestCollectCount;
  return true;
}

// --- Quest ----------------------------------------------------------------------------------

void LevelObject::OnQuestItemCollected(Crystal& crystal) {
  Crystal* next = GetNextQuestItem();
  if (next == nullptr) {
    // The last crystal: the level completes at once, whatever state it was in.
    HUD* hud = HUD::Instance();
    if (hud != nullptr && hud->confetiEffect) {
      hud->confetiEffect->transform().SetPosition(crystal.transform().position());
      hud->confetiEffect->Play();
    }
    if (Game* game = Game::Instance()) game->ChangeGameState(Game::GameState::LevelCompleted, true, false);
    // Out of the level, so that the completion animation neither moves, scales nor fades it.
    crystal.transform().SetParent(nullptr);
    return;
  }
  next->toCollectCount = crystal.toCollectCount;
  Tween::DelayedCall(kNextQuestItemDelay, [shown = Ref<Crystal>(next)] {
    if (shown) shown->ShowWithAnimation();
  }).SetTarget(*this);
}

Crystal* LevelObject::GetNextQuestItem() const {
  for (const Ref<Crystal>& crystal : _questItems) {
    if (crystal && !crystal->Collected) return crystal;
  }
  return nullptr;
}

int LevelObject::GetCollectedQuestItemsCount() const {
  int collected = 0;
  for (const Ref<Crystal>& crystal : _questItems) {
    if (crystal && crystal->Collected) ++collected;
  }
  return collected;
}

// --- Placement ------------------------------------------------------------------------------

Vector3 LevelObject::GetFluidStartPosition() const {
  const FluidEmitter* emitter = GetComponentInChildren<FluidEmitter>();
  const Collider2D* collider = emitter != nullptr ? emitter->GetComponent<Collider2D>() : nullptr;
  // A level without an emitter region has its liquid start nowhere in particular: its centre.
  if (collider == nullptr) return transform().position();
  Physics2D::SyncTransforms();
  return Vector3(collider->bounds().center.x, collider->bounds().center.y, 0.0f);
}

void LevelObject::AddEndLevelCollectable() {
  Game* game = Game::Instance();
  if (game == nullptr || game->crystalPrefub == nullptr) return;
  const Vector3 start = GetFluidStartPosition();
  Crystal& crystal = Instantiate(*game->crystalPrefub, &transform());
  // The start is a world point: put the crystal there, in the level's own depth plane.
  const Vector3 local = transform().InverseTransformPoint(Vector3(start.x, start.y, transform().position().z));
  crystal.transform().SetLocalPosition(Vector3(local.x, local.y, 0.0f));
  if (auto* collider = crystal.GetComponent<Collider2D>()) {
    collider->SetIsTrigger(true);
    game->AddSpecialCollider(collider, &crystal);
  }
  crystal.ShowWithAnimation();
}

void LevelObject::ForEachNotCollidedPos(int searchStep, float minDistFromCollider,
                                        const std::function<void(Vector3)>& action) const {
  assert(searchStep > 0 && "the grid needs a positive step");
  const auto* collider = GetComponent<PolygonCollider2D>();
  if (collider == nullptr || collider->pathCount() == 0 || searchStep <= 0) return;
  const Transform& root = transform();
  const Vector3 position = root.position();
  const float scale = root.localScale().x;
  const float radians = root.eulerAngles().z * kDeg2Rad;
  if (scale == 0.0f) return;

  // The maze outline in world space.
  std::vector<Vector2> outline = collider->GetPath(0);
  const Vector2 anchor(position.x, position.y);
  for (Vector2& q : outline) {
    q = Utils::rotateVector2(Vector2(position.x + q.x * scale, position.y + q.y * scale), anchor, radians);
  }

  // A square grid from the lower-left corner of the sprite's own box: its side follows the
  // box's width only, whatever the level's rotation.
  const Bounds box = _sprite ? _sprite->localBounds() : Bounds();
  const float left = position.x + box.min().x * scale;
  const float bottom = position.y + box.min().y * scale;
  const float right = position.x + box.max().x * scale;
  const float step = scale * static_cast<float>(searchStep);
  const int n = RoundToInt((right - left) / step) + 2;

  Physics2D::SyncTransforms();
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const Vector2 p(left + step * static_cast<float>(i), bottom + step * static_cast<float>(j));
      if (!Utils::PolygonContainsPoint2(outline, p)) continue;
      const Vector2 c = collider->ClosestPoint(p);
      // The depth difference of 1 counts, so with a clearance of 1 any point off the solid area is free.
      const Vector3 free(p.x, p.y, kCollectableZ);
      if (glm::distance(free, Vector3(c, 0.0f)) > minDistFromCollider && action) action(free);
    }
  }
}

Vector3 LevelObject::GetRemoteNotCollidedPos(Vector3 pos) const {
  float best = 0.0f;
  Vector3 result = kNoRemotePosition;
  ForEachNotCollidedPos(1, kRemoteMinDistPerScale * transform().localScale().x, [&](Vector3 f) {
    const float d = glm::distance(f, pos);
    if (d > best) {
      best = d;
      result = f;
    }
  });
  return result;
}

Vector3 LevelObject::GetRemoteNotCollidedPos(Vector3 pos1, Vector3 pos2) const {
  float best = 0.0f;
  Vector3 result = kNoRemotePosition;
  ForEachNotCollidedPos(1, kRemoteMinDistPerScale * transform().localScale().x, [&](Vector3 f) {
    const float d1 = glm::distance(f, pos1);
    const float d2 = glm::distance(f, pos2);
    if (std::abs(d1 - d2) < kRemoteMaxDistanceDifference && d1 + d2 > best) {
      best = d1 + d2;
      result = f;
    }
  });
  return result;
}

}  // namespace fm

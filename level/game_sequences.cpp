// Game's sequences: the load sequence that replaces the level scene, the clean-up before it and
// the set-up after it, and the completion sequence with its spin and flicker.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object_queries.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/gfx/material.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/tween/property_tweens.h"
#include "engine/tween/tween.h"
#include "fluid/fluid.h"
#include "kit/kit.h"
#include "level/camera_controller.h"
#include "level/check_points.h"
#include "level/game.h"
#include "level/hidden_coin.h"
#include "level/level_object.h"
#include "level/star.h"
#include "meta/haptic.h"
#include "meta/hud.h"

namespace fm {
namespace {

// The flicker of a completed level: light and dark halves of each flick, the pause after them.
constexpr float kFlickLightSeconds = 0.07f;
constexpr float kFlickDarkSeconds = 0.04f;
constexpr float kFlickEndSeconds = 0.4f;
constexpr int kMinFlicks = 4;
constexpr int kMaxFlicksExclusive = 6;

// The fades and pulse of the final step.
constexpr Vector4 kTransparentWhite{1.0f, 1.0f, 1.0f, 0.0f};
constexpr Vector4 kPulseDim{1.0f, 1.0f, 1.0f, 0.6f};
constexpr Vector4 kOpaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr int kPulseCount = 10;
constexpr float kPulseHalfSeconds = 1.0f;
constexpr float kCoinLevelFadeSeconds = 1.0f;
constexpr float kQuestLevelFadeSeconds = 2.0f;
constexpr float kQuestLevelScreenDelay = 0.5f;

// The spin turns by at least this many degrees.
constexpr float kMinSpinDegrees = 90.0f;

kit::Analytics* Events() {
  kit::Kit* kit = kit::Kit::Instance();
  return kit != nullptr ? &kit->Events() : nullptr;
}

}  // namespace

bool Game::isLoadingLevel() const { return Engine::Current().IsCoroutineRunning(_loadRoutine); }

void Game::StartLoadSequence(LevelInfo level, bool trackAplicationLoadedEvent) {
  // One level load at a time: a newer request replaces an older one still running. A completion
  // sequence of the old level must not go on over the new one.
  StopCoroutine(_loadRoutine);
  StopCoroutine(_completeRoutine);
  _loadRoutine = StartCoroutine(LoadLevel(std::move(level), trackAplicationLoadedEvent));
}

// --- Load sequence --------------------------------------------------------------------------------

Coroutine Game::LoadLevel(LevelInfo level, bool trackAplicationLoadedEvent) {
  CurrentLevelInfo = level;
  ChangeGameState(GameState::LevelIsLoading, true, false);
  OnBeforeNewLevelLoading();
  if (LoadedLevel) LoadedLevel->gameObject().SetActive(false);
  LoadedLevel = nullptr;

  // A scene load asked for by a sequence that was replaced finishes first, so that its scene is
  // unloaded below like any other.
  if (AsyncOperation pending = _pendingSceneLoad; !pending.isDone()) co_await pending;
  while (SceneManager::sceneCount() > 1) {
    const std::string last = SceneManager::GetSceneAt(SceneManager::sceneCount() - 1).name();
    AsyncOperation unload = SceneManager::UnloadSceneAsync(last);
    co_await unload;
    if (!unload.status()) break;
  }

  Debug::Log(level.name);
  AsyncOperation load = SceneManager::LoadSceneAsync(level.name, LoadSceneMode::Additive);
  _pendingSceneLoad = load;
  co_await load;

  if (!load.status() || FindObjectOfType<LevelObject>() == nullptr) {
    // A faulty level file: the reason is in the log; the player goes on to the next level.
    if (load.status()) Debug::LogError("level '" + level.name + "' has no active LevelObject");
    Debug::LogError("skipping level '" + level.name + "'");
    if (++_failedLoadsInARow >= LevelManager::GetTotalLevelsCount()) {
      Debug::LogError("no level could be loaded; giving up");
      co_return;
    }
    LevelManager::Instance().LevelSkipped(CurrentLevelInfo);
    // As LoadNextLevel, but without an advert (the player did nothing to earn one), and the next
    // level still counts as the first the application loads.
    StartLoadSequence(LevelManager::Instance().GetNextLevelToPlay(), trackAplicationLoadedEvent);
    co_return;  // this sequence was replaced and ends here
  }
  _failedLoadsInARow = 0;

  OnAfterNewLevelLoaded();
  if (trackAplicationLoadedEvent) {
    if (kit::Analytics* events = Events()) events->ApplicationLoaded();
  }
}

void Game::OnBeforeNewLevelLoading() {
  if (fluid) fluid->RemoveAllParticles();
  SetBloomToDefault();
}

// --- Post-load set-up -----------------------------------------------------------------------------

void Game::OnAfterNewLevelLoaded() {
  LoadedLevel = FindObjectOfType<LevelObject>();
  if (!LoadedLevel) {
    Debug::LogError("the loaded scenes hold no active LevelObject");
    return;
  }
  LevelObject& level = *LoadedLevel;
  if (cameraController) cameraController->OnNewLevelLoaded(&level);

  bool quest = false;
  if (CurrentLevelInfo.QuestLevel && !CurrentLevelInfo.CoinsLevel) {
    quest = level.StartQuest();
  } else {
    level.RemoveQuestItems();
  }
  CurrentLevelInfo.QuestLevel = quest;  // a quest level without crystals plays as a normal one

  // The key stays only on a key level that is neither a coins level nor a running quest.
  if (!CurrentLevelInfo.KeyLevel || CurrentLevelInfo.CoinsLevel || quest) {
    level.RemoveKey();
    if (CurrentLevelInfo.CoinsLevel) level.AddCoins();
  }

  SetBloomOnLevelStart();

  coins.clear();
  for (Star* coin : FindObjectsOfType<Star>()) coins.emplace_back(coin);
  hiddenCoins.clear();
  for (HiddenCoin* coin : FindObjectsOfType<HiddenCoin>()) hiddenCoins.emplace_back(coin);

  if (fluid) fluid->groundCollisionObject = &level.transform();
  SetLevelSpriteFloat(kUseMaskProperty, 1.0f);
  InitSpecialColliders();
  ModifySkinIfNeeded(CurrentSkin());
  if (auto* sprite = level.GetComponent<SpriteRenderer>()) sprite->SetSharedMaterial(LevelSpriteMaterial);

  _checkPoints = &level.gameObject().AddComponent<CheckPoints>();
  _progressPercent = 0;

  ChangeGameState(GameState::LevelIsWaiting, true, false);
  _clearMaskTextureNextTime = true;
  if (kit::Analytics* events = Events()) events->LevelStarted(CurrentLevelInfo.numberInGame);
}

// --- Completion sequence --------------------------------------------------------------------------

Coroutine Game::CompleteLevelAnimation(int coinsCollected) {
  if (!LoadedLevel) co_await NextFrame{};
  if (haptic) haptic->TriggerNow(HapticFeedbackType::Success);

  if (CurrentLevelInfo.QuestLevel) {
    co_await FlickLevel();
    if (fluid) fluid->RemoveAllParticles();
    co_await MoveRotateAndScaleLevelToCompleteState(kCompleteSpinSeconds);
  } else {
    co_await MoveRotateAndScaleLevelToCompleteState(kCompleteSpinSeconds);
    co_await FlickLevel();
    if (fluid) fluid->RemoveAllParticles();
  }

  HUD* hud = HUD::Instance();
  SpriteRenderer* sprite = LoadedLevel ? LoadedLevel->GetComponent<SpriteRenderer>() : nullptr;
  if (CurrentLevelInfo.CoinsLevel) {
    if (hud != nullptr) hud->OnLevelCompleted(coinsCollected);
    for (const Ref<HiddenCoin>& coin : hiddenCoins) {
      if (!coin) continue;
      if (auto* coinSprite = coin->GetComponent<SpriteRenderer>()) DOColor(*coinSprite, kTransparentWhite, kCoinLevelFadeSeconds);
    }
    if (sprite != nullptr) DOColor(*sprite, kTransparentWhite, kCoinLevelFadeSeconds);
  } else if (CurrentLevelInfo.QuestLevel || CurrentLevelInfo.GiftLevel) {
    if (sprite != nullptr) DOColor(*sprite, kTransparentWhite, kQuestLevelFadeSeconds);
    Tween::DelayedCall(kQuestLevelScreenDelay, [coinsCollected] {
      if (HUD* later = HUD::Instance()) later->OnLevelCompleted(coinsCollected);
    }).SetTarget(*this);
  } else {
    if (hud != nullptr) hud->OnLevelCompleted(coinsCollected);
    if (sprite != nullptr) {
      // Ten slow pulses behind the level-completed screen; they stop when the level goes.
      Sequence pulse = Sequence::Create();
      for (int i = 0; i < kPulseCount; ++i) {
        pulse.Append(DOColor(*sprite, kPulseDim, kPulseHalfSeconds)).Append(DOColor(*sprite, kOpaqueWhite, kPulseHalfSeconds));
      }
      pulse.SetTarget(*sprite);
    }
  }
}

Coroutine Game::MoveRotateAndScaleLevelToCompleteState(float duration) {
  const float start = LoadedLevel ? LoadedLevel->transform().eulerAngles().z : 0.0f;
  float end = 0.0f;
  if (std::abs(start - end) < kMinSpinDegrees) end = 360.0f;
  const Vector3 startScale = LoadedLevel ? LoadedLevel->transform().localScale() : Vector3(1.0f);
  const Vector3 endScale =
      LoadedLevel && cameraController ? cameraController->GetCompleteLevelEndScale(LoadedLevel.get()) : Vector3(1.0f);

  float t = 0.0f;
  while (t < duration) {
    t += Time::deltaTime();
    const float a = std::clamp(t / duration, 0.0f, 1.0f);
    if (LoadedLevel) {
      Transform& root = LoadedLevel->transform();
      const float current = root.eulerAngles().z;
      const float target = start + (end - start) * a;
      root.SetLocalScale(startScale + (endScale - startScale) * a);
      RotateLevel(target - current, true);
    }
    co_await EndOfFrame{};
  }
}

Coroutine Game::FlickLevel() {
  SetBloomOnLevelCompleted();
  const int flickCount = Random::Range(kMinFlicks, kMaxFlicksExclusive);
  for (int i = 0; i < flickCount; ++i) {
    SetBloomFlickLight();
    co_await Seconds{kFlickLightSeconds};
    SetBloomFlickDark();
    co_await Seconds{kFlickDarkSeconds};
  }
  co_await Seconds{kFlickEndSeconds};
  SetBloomLevelComplete();
}

}  // namespace fm

// Game: creation and start, the state machine, completion, rotation, next-level choice and the
// per-frame step. The sequences are in game_sequences.cpp.
#include "level/game.h"

#include <cctype>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/gfx/material.h"
#include "engine/gfx/particle_effect.h"
#include "engine/input/input.h"
#include "engine/platform/local_time.h"
#include "engine/tween/tweens.h"
#include "fluid/fluid.h"
#include "kit/kit.h"
#include "level/camera_controller.h"
#include "level/check_points.h"
#include "level/hidden_coin.h"
#include "level/level_object.h"
#include "level/moruna_app.h"
#include "level/star.h"
#include "meta/hud.h"
#include "meta/moruna_game_config.h"
#include "meta/rate_us.h"

namespace fm {
namespace {

// Set by Awake, the latest Game winning; OnDestroy and the destructor clear it only if it still
// names that very object, so an old controller cannot wipe out a newer one.
Game* gInstance = nullptr;
// Read once, in Awake, so a seed set after the controller exists affects only a later one.
std::optional<std::uint32_t> gRandomSeed;
std::string gFirstLevel;

// Nearest integer, halves to even, of a value computed in double precision.
int RoundHalfToEven(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

bool Game::UnlockedBuild = false;

Game::Game() = default;

Game::~Game() {
  if (gInstance == this) gInstance = nullptr;
}

Game* Game::Instance() { return gInstance; }

void Game::SetRandomSeed(std::optional<std::uint32_t> seed) { gRandomSeed = seed; }

void Game::SetFirstLevel(std::string name) { gFirstLevel = std::move(name); }

CheckPoints* Game::checkPoints() const { return _checkPoints.get(); }

// --- Creation and start -------------------------------------------------------------------------

void Game::Awake() {
  Random::InitState(gRandomSeed ? *gRandomSeed : static_cast<std::uint32_t>(LocalTimeMillisecond()));
  Tweens::Init(kTweenCapacity);
  gInstance = this;
  // The callbacks are kept for later questions, and the second one captures this; OnDestroy
  // therefore replaces them with an empty set before the controller goes.
  LevelManager::Instance().SetGameState({.unlockedBuild = [] { return UnlockedBuild; },
                                         .currentLevelName = [this] { return CurrentLevelInfo.name; }});
  // The skin catalogue starts here once it exists; until then the default skin is worn.
  EnableDisableCameraEffect();
  Time::SetTargetFrameRate(kTargetFrameRate);
  // Nothing steps a physics simulation: the 2D colliders serve queries only.
  if (fluid) fluid->SetController(this);
}

void Game::Start() {
  if (fluid) fluid->SetController(this);
  ApplySkin(CurrentSkin());
  if (isLoadingLevel()) return;  // a level was asked for by name before the first frame
  if (!gFirstLevel.empty()) {
    StartLoadSequence(LevelManager::Instance().GetLevelInfo(gFirstLevel, -1), true);
    return;
  }
  if (SceneManager::sceneCount() > 1) {
    // A level scene is already open beside the master scene (development).
    CurrentLevelInfo = LevelManager::Instance().CreateLevelInfoForEditorLevel(SceneManager::GetSceneAt(1).name());
    // The scene is loaded already, so the load sequence is skipped and only the set-up that
    // follows a load is run.
    OnAfterNewLevelLoaded();
    return;
  }
  StartLoadSequence(LevelManager::Instance().GetNextLevelToPlay(), true);
}

void Game::OnDestroy() {
  if (gInstance == this) gInstance = nullptr;
  LevelManager::Instance().SetGameState({});
}

void Game::OnApplicationQuit() {
  // The shared material is an asset: leave it as it was authored.
  if (Debug::isDevelopment()) SetLevelSpriteFloat(kUseMaskProperty, 0.0f);
}

// --- Once a frame -------------------------------------------------------------------------------

void Game::Update() {
  // Asked again in each frame of a quest level, so a request taken by TakeMaskClearRequest is back
  // after the next Update.
  if (CurrentLevelInfo.QuestLevel) _clearMaskTextureNextTime = true;
  if (CurrentState == GameState::LevelIsPlaying) CheckLevelCompleted();
  if (Debug::isDevelopment() && Input::GetKeyDown(KeyCode::RightArrow)) {
    // Recorded first, so that the skip is known when LoadNextLevel asks the LevelManager for the
    // level to play.
    LevelManager::Instance().LevelSkipped(CurrentLevelInfo);
    LoadNextLevel();
  }
}

bool Game::TakeMaskClearRequest() { return std::exchange(_clearMaskTextureNextTime, false); }

// --- State machine ------------------------------------------------------------------------------

void Game::ChangeGameState(GameState newState, bool force, bool useMask) {
  if (!force && newState == CurrentState) return;
  // Set before the entry actions, so whatever they call already sees the new state.
  CurrentState = newState;
  HUD* hud = HUD::Instance();
  switch (newState) {
    case GameState::LevelIsLoading:
      if (hud != nullptr) hud->OnNextLevelStartLoading();
      break;
    case GameState::LevelIsWaiting:
      if (hud != nullptr) hud->OnLevelIsWaiting();
      break;
    case GameState::LevelIsPlaying:
      if (hud != nullptr) hud->OnLevelStartPlaying();
      break;
    case GameState::LevelCompleted: {
      // Counted once, up front, so the completion sequence and the HUD work with the same number.
      const int coinsCollected = CountCollectedCoins();
      if (kit::Kit* kit = kit::Kit::Instance()) kit->Events().LevelCompleted(CurrentLevelInfo.numberInGame, 0);
      LevelManager::Instance().LevelCompleted(CurrentLevelInfo);
      SetLevelSpriteFloat(kUseMaskProperty, useMask ? 1.0f : 0.0f);
      _completeRoutine = StartCoroutine(CompleteLevelAnimation(coinsCollected));
      if (hud != nullptr) hud->OnBeginCompleteLevelAnimation(coinsCollected);
      break;
    }
  }
}

// Goes by the object being inactive, while CheckLevelCompleted goes by the Collected flag, so the
// two can differ for the same coin at a given moment. Empty references are passed over.
int Game::CountCollectedCoins() const {
  // A coin counts once its collection animation has deactivated it.
  int collected = 0;
  for (const Ref<Star>& coin : coins) {
    if (coin && !coin->gameObject().activeSelf()) ++collected;
  }
  for (const Ref<HiddenCoin>& coin : hiddenCoins) {
    if (coin && !coin->gameObject().activeSelf()) ++collected;
  }
  return collected;
}

// Takes the reach from the progress grid and lets the coins hold it back; hidden coins play no
// part. Quest levels and levels without a grid leave the stored percentage as it was.
void Game::CheckLevelCompleted() {
  if (CurrentLevelInfo.QuestLevel) return;  // quests complete through their crystals
  if (!_checkPoints) return;
  _progressPercent = _checkPoints->ProgressInPercents();
  // Also keeps the division below from dividing by zero; a level without coins goes by the reach
  // alone.
  if (!coins.empty()) {
    int collected = 0;
    for (const Ref<Star>& coin : coins) {
      if (coin && coin->Collected) ++collected;
    }
    // With 2 of 3 coins collected this is 66.67, rounded to 67, which is below 100 and keeps the
    // level open.
    const int coinPercent = RoundHalfToEven(collected * 100.0 / static_cast<double>(coins.size()));
    if (coinPercent < 100 && _progressPercent >= 100) {
      _progressPercent = 99;  // the reach is full, but a coin is still out
      return;
    }
  }
  if (_progressPercent >= 100) {
    if (HUD* hud = HUD::Instance(); hud != nullptr && hud->confetiEffect) {
      hud->confetiEffect->transform().SetPosition(Vector3(0.0f));
      hud->confetiEffect->Play();
    }
    ChangeGameState(GameState::LevelCompleted, false, false);
  }
}

void Game::RotateLevel(float degree, bool force) {
  // Comes before the state check, so the drag that starts play also turns the level.
  if (CurrentState == GameState::LevelIsWaiting) ChangeGameState(GameState::LevelIsPlaying, false, false);
  if (!force && CurrentState != GameState::LevelIsPlaying) return;
  if (!LoadedLevel || !cameraController || !fluid) return;
  // Taken once, before anything moves, and used for both: the level and the liquid must turn about
  // the same point by the same angle, or the liquid would shift against the walls.
  const Vector3 pivot = cameraController->GetRotateAroundPoint(fluid.get(), LoadedLevel.get());
  LoadedLevel->transform().RotateAround(pivot, Vector3(0.0f, 0.0f, 1.0f), degree);
  fluid->RotateAllParticlesAroundPoint(pivot, degree);
}

// --- Next level -----------------------------------------------------------------------------------

void Game::ShowAdvertBeforeNextLevel() {
  kit::Kit* kit = kit::Kit::Instance();
  if (kit == nullptr) return;
  HUD* hud = HUD::Instance();
  // The rate screen takes the place of the advert: once it is due, no interstitial is shown, even
  // if there is no HUD to show it.
  if (CurrentLevelInfo.numberInGame >= MorunaGameConfig::Current().rateus_popup_level && kit->ShouldShowRateUs(false)) {
    if (hud != nullptr && hud->rateUs) hud->rateUs->Show();
    return;
  }
  kit->Ads().ShowInterstitial(MorunaApp::AD_INTERSTITIAL, {}, false);
}

void Game::LoadNextLevel() {
  // Comes before the load starts, so the choice is made by the level just played.
  ShowAdvertBeforeNextLevel();
  // Loading does not wait for the advert or the rate screen.
  StartLoadSequence(LevelManager::Instance().GetNextLevelToPlay(), false);
}

void Game::LoadLevel(std::string_view name) { StartLoadSequence(LevelManager::Instance().GetLevelInfo(name, -1), false); }

void Game::SkipLevelWithoutAd() {
  if (!UnlockedBuild) return;
  LevelManager::Instance().LevelSkipped(CurrentLevelInfo);
  LoadNextLevel();
}

// --- Class-level helpers --------------------------------------------------------------------------

std::string Game::GetLocalizedString(std::string_view key, std::optional<std::string_view> val1,
                                     std::optional<std::string_view> val2, std::optional<std::string_view> val3,
                                     std::optional<std::string_view> val4, std::optional<std::string_view> val5) {
  kit::Kit* kit = kit::Kit::Instance();
  // Without a kit the key itself is returned, in upper case too, and the values are dropped.
  std::string text = kit != nullptr ? kit->Localize(key, {val1, val2, val3, val4, val5}) : std::string(key);
  // toupper is undefined for negative values other than EOF, and a plain char can hold them; hence
  // the cast to unsigned char.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

Game::PhysicsQuality Game::GetPhysicsQuality() { return PhysicsQuality::Low; }

void Game::SetLevelSpriteFloat(std::string_view property, float value) {
  // Does nothing when no material is assigned. The material is shared, so the value shows on every
  // level sprite.
  if (LevelSpriteMaterial) LevelSpriteMaterial->SetFloat(property, value);
}

}  // namespace fm

// Game: the hub of level play. One instance lives in the master scene for the whole run and
// publishes itself as Game::Instance(); screens, collectibles, renderers and the camera reach the
// current level, the liquid and the current state through it.
//
// Game owns the level state machine (GameState), decides when a level is complete, starts the
// next level, turns the player's drag into a rotation of the level and keeps the record of the
// level being played (CurrentLevelInfo). It is also the registry of special colliders that the
// liquid reports to (SpecialColliders).
//
// Sections: the state machine and play (game.cpp); the load, set-up and completion sequences
// (game_sequences.cpp); skins (game_skins.cpp); bloom presets (game_bloom.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/async_operation.h"
#include "fluid/physics_quality.h"
#include "fluid/special_colliders.h"
#include "level/game_skin.h"
#include "level/level_manager.h"

namespace fm {

class Bloom;
class Camera;
class CameraController;
class CheckPoints;
class Crystal;
class Fluid;
class Haptic;
class HiddenCoin;
class LevelObject;
class Material;
class Star;

/// The game controller: level state machine, completion, rotation, loading and the skin and
/// bloom operations.
class Game final : public Behaviour, public SpecialColliders {
 public:
  /// The four states of a level.
  enum class GameState : std::int32_t {
    LevelIsLoading = 0,  ///< A level scene is being unloaded or loaded.
    LevelIsWaiting = 1,  ///< The level is set up; the home screen shows until the first drag.
    LevelIsPlaying = 2,  ///< The player turns the level; completion is tested every frame.
    LevelCompleted = 3,  ///< Completion was recorded; the completion sequence runs.
  };
  /// How much liquid the device can afford.
  using PhysicsQuality = fm::PhysicsQuality;
  /// A level's name, number and role flags.
  using LevelInfo = LevelManager::LevelInfo;

  /// Float property of the level sprite's material: 1 masks the sprite by the reached area.
  static constexpr std::string_view kUseMaskProperty = "_UseMask";
  /// Float property of the level sprite's material: its brightness.
  static constexpr std::string_view kIntensityProperty = "_Intensity";
  /// Tweens the facility is sized for at creation.
  static constexpr int kTweenCapacity = 2000;
  /// Target frame rate of the game.
  static constexpr int kTargetFrameRate = 60;
  /// Duration of the completion spin, in seconds.
  static constexpr float kCompleteSpinSeconds = 1.5f;

  Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;
  ~Game() override;

  // --- Fields, in their authored order --------------------------------------------------------

  /// Test-build switch: skipping without an advert, no locked levels, every skin unlocked.
  static bool UnlockedBuild;
  /// The one controller, or null before the master scene made it (or after it went).
  static Game* Instance();

  /// The liquid driver.
  Ref<Fluid> fluid;
  /// Root behaviour of the loaded level scene; none while loading.
  Ref<LevelObject> LoadedLevel;
  /// Every active coin of the loaded scenes, captured by the post-load set-up.
  std::vector<Ref<Star>> coins;
  /// Every active hidden coin, captured likewise.
  std::vector<Ref<HiddenCoin>> hiddenCoins;
  /// Haptic feedback of the HUD.
  Ref<Haptic> haptic;
  /// Template of generated coins (an inactive object of the master scene).
  Ref<Star> coinPrefub;
  /// Template of generated hidden coins.
  Ref<HiddenCoin> hiddenCoinPrefub;
  /// Template of the end-level crystal.
  Ref<Crystal> crystalPrefub;
  /// Current state; LevelIsLoading until the first change.
  GameState CurrentState = GameState::LevelIsLoading;
  /// Shared material of every level sprite ("_UseMask", "_Intensity").
  std::shared_ptr<Material> LevelSpriteMaterial;
  /// The scene camera.
  Ref<Camera> MainCamera;
  /// Camera behaviour of the main camera.
  Ref<CameraController> cameraController;
  /// The level being played.
  LevelInfo CurrentLevelInfo;

  /// The configurable bloom of the game camera (enabled flag and blur radius).
  Ref<Bloom> mainBloom;
  /// The first mobile bloom (enabled flag only).
  Ref<Bloom> lightBloom;
  /// The second mobile bloom (only ever disabled).
  Ref<Bloom> fastBloom;

  // --- State machine and play ---------------------------------------------------------------

  /// Reach progress in percent, as the level HUD shows it.
  std::int32_t ProgressPercent() const { return _progressPercent; }
  /// The progress grid of the loaded level, or null.
  CheckPoints* checkPoints() const;

  /// Enters `newState` and runs its entry action; unless `force`, nothing happens when the
  /// state does not change. `useMask` sets "_UseMask" on completion.
  void ChangeGameState(GameState newState, bool force, bool useMask);
  /// Turns the level and the liquid by `degree` about the camera controller's pivot; a drag
  /// while waiting starts play. Without `force` only while waiting or playing.
  void RotateLevel(float degree, bool force);
  /// Coins and hidden coins collected so far: those whose objects their collection deactivated.
  int CountCollectedCoins() const;
  /// Completes the level when the reach (and the coins, if any) round to 100 percent.
  void CheckLevelCompleted();
  /// Shows the rate screen or an interstitial, and starts loading the next level at once.
  void LoadNextLevel();
  /// Starts loading the level named `name` (level selection); no advert.
  void LoadLevel(std::string_view name);
  /// Test builds only: records the level as skipped and loads the next one.
  void SkipLevelWithoutAd();

  /// The localised text of `key` with up to five substitution values, in upper case.
  static std::string GetLocalizedString(std::string_view key, std::optional<std::string_view> val1 = {},
                                        std::optional<std::string_view> val2 = {},
                                        std::optional<std::string_view> val3 = {},
                                        std::optional<std::string_view> val4 = {},
                                        std::optional<std::string_view> val5 = {});
  /// The liquid's quality on this device: always Low (200 particles).
  static PhysicsQuality GetPhysicsQuality();

  /// Seeds the random generator with `seed` at creation instead of the millisecond of the local
  /// time (reproducible runs: tests, --seed); nothing restores the local-time seed.
  static void SetRandomSeed(std::optional<std::uint32_t> seed);
  /// Makes the next Game start with the level named `name` instead of the catalogue's next one
  /// (--level); empty restores the catalogue's choice.
  static void SetFirstLevel(std::string name);

  // --- Sequences ----------------------------------------------------------------------------

  /// The load sequence: replaces the level scene by `level`'s and sets it up.
  Coroutine LoadLevel(LevelInfo level, bool trackAplicationLoadedEvent);
  /// Clean-up before a new level loads: the liquid goes, the bloom returns to its default.
  void OnBeforeNewLevelLoading();
  /// Set-up after a level scene has loaded: roles, collectibles, colliders, progress grid.
  void OnAfterNewLevelLoaded();
  /// The completion sequence: spin, flicker, then the level-completed screen.
  Coroutine CompleteLevelAnimation(int coinsCollected);
  /// Spins the level into its resting pose and scale over `duration` seconds.
  Coroutine MoveRotateAndScaleLevelToCompleteState(float duration);
  /// Flickers the glow of a completed level.
  Coroutine FlickLevel();
  /// True while a load sequence runs.
  bool isLoadingLevel() const;

  // --- Skins --------------------------------------------------------------------------------

  /// Puts `skin` into effect: its renderers and the liquid's interaction radius.
  void ApplySkin(const Skin& skin);
  /// Refreshes the per-level choices of `skin` (a new random colour for sprite skins).
  void ModifySkinIfNeeded(const Skin& skin);
  /// The skin being worn.
  const Skin& CurrentSkin() const;

  // --- Bloom presets ------------------------------------------------------------------------

  /// Keeps every bloom off during play; runs once at creation.
  void EnableDisableCameraEffect();
  /// Blur radius 1, before each level loads.
  void SetBloomToDefault();
  /// The blooms of play (all off) and the level sprite at "_Intensity" 1.25.
  void SetBloomOnLevelStart();
  /// The configurable bloom on, the level sprite at "_Intensity" 1.
  void SetBloomOnLevelCompleted();
  /// Blur radius 2: the bright half of a flick.
  void SetBloomFlickLight();
  /// Blur radius 1: the dark half of a flick.
  void SetBloomFlickDark();
  /// Blur radius 3: the glow of a completed level.
  void SetBloomLevelComplete();

  // --- For the renderers that are still to come ---------------------------------------------

  /// True once the reached-area mask was asked to be cleared before it next draws; the mask
  /// renderer takes the request with TakeMaskClearRequest.
  bool maskClearRequested() const { return _clearMaskTextureNextTime; }
  /// Returns and clears the request to clear the reached-area mask.
  bool TakeMaskClearRequest();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

 private:
  void StartLoadSequence(LevelInfo level, bool trackAplicationLoadedEvent);
  void ShowAdvertBeforeNextLevel();
  void SetLevelSpriteFloat(std::string_view property, float value);
  void SetMainBloomRadius(float radius);

  Ref<CheckPoints> _checkPoints;
  bool _useLightBloomInLevel = false;
  bool _useMainBloomInLevel = false;
  std::int32_t _progressPercent = 0;
  bool _clearMaskTextureNextTime = false;

  CoroutineHandle _loadRoutine;        // the running load sequence, if any
  CoroutineHandle _completeRoutine;    // the running completion sequence, if any
  AsyncOperation _pendingSceneLoad;    // the level scene load last asked for
  int _failedLoadsInARow = 0;          // level files refused one after another
  Skin _currentSkin = kDefaultSkin;    // worn until the skin catalogue takes over
};

}  // namespace fm

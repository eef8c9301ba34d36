// HUD: the hub of the user interface. One lives on the canvas of the master scene for the whole
// run and publishes itself as Instance(); every screen and shared effect is reached through it.
// It adapts the layout to tall screens when it is created, switches the home screen and the
// level HUD as the game controller changes state, and opens the daily skins when the
// application returns to the foreground.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace fm {

class ChestRoom;
class CustomizeScreen;
class DailySkins;
class GameObject;
class Home;
class LevelCompleted;
class LevelUI;
class LevelsScreen;
class NewSkinPopup;
class ParticleEffect;
class RateUs;
class RectTransform;
class Settings;
class TopCoins;
class TopKeys;

/// The user-interface hub (on the canvas object, beside its CanvasScaler).
class HUD final : public Behaviour {
 public:
  /// Screen height over width above which a screen counts as tall.
  static constexpr float kTallScreenRatio = 1.8f;
  /// World units of screen width per unit of the height-to-width ratio, as half-height.
  static constexpr float kCameraSizePerRatio = 160.0f;
  /// Smallest orthographic half-height of the main camera.
  static constexpr float kMinCameraSize = 284.0f;
  /// Canvas units the top-bar elements move down on tall screens.
  static constexpr float kTallScreenTopOffset = 50.0f;

  HUD() = default;
  HUD(const HUD& other) = default;

  /// The one hub, or null while none exists.
  static HUD* Instance();

  // --- Fields, in their authored order ------------------------------------------------------

  /// The level's drag area, activated at start.
  Ref<GameObject> touchInput;
  /// The level-completed screen.
  Ref<LevelCompleted> levelCompleted;
  /// The home screen.
  Ref<Home> home;
  /// The chest room.
  Ref<ChestRoom> chestRoom;
  /// The customise screen.
  Ref<CustomizeScreen> customize;
  /// The coin counter with its coin flight.
  Ref<TopCoins> coins;
  /// The keys indicator.
  Ref<TopKeys> keys;
  /// The new-skin pop-up.
  Ref<NewSkinPopup> newSkinPopup;
  /// The settings screen.
  Ref<Settings> settings;
  /// The rate screen.
  Ref<RateUs> rateUs;
  /// The daily skins screen.
  Ref<DailySkins> dailySkins;
  /// Level selection.
  Ref<LevelsScreen> levelsScreen;
  /// The in-level HUD.
  Ref<LevelUI> levelUI;
  /// The loading cover, hidden at start.
  Ref<GameObject> loading;
  /// Coin shower of the level-completed screen.
  Ref<ParticleEffect> coinsEffect;
  /// Confetti rain of quest and gift levels.
  Ref<ParticleEffect> confetiRainEffect;
  /// Confetti burst at level completion.
  Ref<ParticleEffect> confetiEffect;
  /// Played when a gift opens.
  std::vector<Ref<ParticleEffect>> giftOpenEffects;
  /// Top-bar elements moved down on tall screens.
  std::vector<Ref<RectTransform>> moveDownForIPhoneX;
  /// True on tall screens (set at creation).
  bool IsLikeIPnoneX = false;

  // --- State hooks of the game controller ---------------------------------------------------

  /// A level starts loading: home shown, level HUD and level-completed screen hidden.
  void OnNextLevelStartLoading();
  /// The new level waits for the first drag: home shown, level HUD hidden.
  void OnLevelIsWaiting();
  /// Play started: home hidden, level HUD shown.
  void OnLevelStartPlaying();
  /// The completion animation begins.
  void OnBeginCompleteLevelAnimation(std::int32_t coinsCollected);
  /// The completion sequence ended: level HUD hidden, level-completed screen shown.
  void OnLevelCompleted(std::int32_t coinsCollected);
  /// Start-of-run layout of the screens; run once, when the hub starts.
  void OnGameStarted();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  void AdaptToScreen();
  void OnReturnFromPause();
};

}  // namespace fm

/*
 * Registers one hub for the user interface and switches screens on the game controller's calls.
 * Awake publishes the instance and fits the layout to the screen; Start then puts the screens into
 * their opening state, and the later hooks flip the home screen, level HUD and level-completed
 * screen. References are checked before use, so a partly wired hub still works.
 */
#include "meta/hud.h"

#include <algorithm>
#include <type_traits>

#include "engine/core/game_object.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/particle_effect.h"
#include "engine/gfx/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "meta/chest_room.h"
#include "meta/customize_screen.h"
#include "meta/daily_skins.h"
#include "meta/home.h"
#include "meta/level_completed.h"
#include "meta/level_ui.h"
#include "meta/levels_screen.h"
#include "meta/new_skin_popup.h"
#include "meta/rate_us.h"
#include "meta/settings.h"
#include "meta/top_coins.h"
#include "meta/top_keys.h"

namespace fm {

namespace {

HUD* gInstance = nullptr;

template <class T>
void Deactivate(const Ref<T>& screen) {
  if (!screen) return;
  // A GameObject is switched directly, a behaviour through the object it sits on.
  if constexpr (std::is_same_v<T, GameObject>) {
    screen->SetActive(false);
  } else {
    screen->gameObject().SetActive(false);
  }
}

}  // namespace

HUD* HUD::Instance() { return gInstance; }

void HUD::Awake() {
  gInstance = this;
  AdaptToScreen();
}

void HUD::AdaptToScreen() {
  // A 1080 by 1920 screen gives 1.78: not tall, camera size 284.4, just above the minimum. A 1080
  // by 2340 screen gives 2.17: tall, camera size 346.7.
  const float ratio = static_cast<float>(Screen::height()) / static_cast<float>(Screen::width());
  IsLikeIPnoneX = ratio > kTallScreenRatio;
  if (auto* scaler = GetComponent<CanvasScaler>()) scaler->matchWidthOrHeight = IsLikeIPnoneX ? 0.0f : 1.0f;
  if (auto* canvas = GetComponent<Canvas>()) canvas->Refresh();
  if (Camera* camera = Camera::main()) camera->SetOrthographicSize(std::max(ratio * kCameraSizePerRatio, kMinCameraSize));
  if (IsLikeIPnoneX) {
    for (const Ref<RectTransform>& rect : moveDownForIPhoneX) {
      if (rect) rect->SetOffsetMax(Vector2(0.0f, -kTallScreenTopOffset));
    }
  }
}

void HUD::Start() { OnGameStarted(); }

void HUD::OnDestroy() {
  // The test keeps a hub that is destroyed late from clearing the pointer of one that has replaced
  // it.
  if (gInstance == this) gInstance = nullptr;
}

void HUD::OnGameStarted() {
  if (touchInput) touchInput->SetActive(true);
  Deactivate(levelCompleted);
  Deactivate(chestRoom);
  Deactivate(customize);
  Deactivate(settings);
  Deactivate(home);
  Deactivate(newSkinPopup);
  Deactivate(rateUs);
  Deactivate(loading);
  if (levelsScreen) {
    levelsScreen->Init();
    Deactivate(levelsScreen);
  }
  if (keys) keys->Show();
  if (coins) coins->Show();
  OnReturnFromPause();
}

void HUD::OnApplicationPause(bool paused) {
  if (!paused) OnReturnFromPause();
}

// Runs at start as well as on resume. Hiding first means a screen left open earlier stays closed
// unless ShowIfNeeded opens it again.
void HUD::OnReturnFromPause() {
  if (!dailySkins) return;
  Deactivate(dailySkins);
  dailySkins->ShowIfNeeded();
}

void HUD::OnNextLevelStartLoading() {
  if (home) home->Show();
  if (levelUI) levelUI->Hide();
  if (levelCompleted) levelCompleted->Hide();
}

void HUD::OnLevelIsWaiting() {
  if (home) home->Show();
  if (levelUI) levelUI->Hide();
}

void HUD::OnLevelStartPlaying() {
  if (home) home->Hide();
  if (levelUI) levelUI->Show();
}

void HUD::OnBeginCompleteLevelAnimation(std::int32_t coinsCollected) {
  (void)coinsCollected;
  if (levelUI) levelUI->OnBeginCompleteLevelAnimation();
}

void HUD::OnLevelCompleted(std::int32_t coinsCollected) {
  if (levelUI) levelUI->Hide();
  if (levelCompleted) levelCompleted->Show(coinsCollected);
}

}  // namespace fm

#include "meta/hud.h"

#include <gtest/gtest.h>

#include <tuple>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "meta/chest_room.h"
#include "meta/customize_screen.h"
#include "meta/daily_skins.h"
#include "meta/haptic.h"
#include "meta/home.h"
#include "meta/hud_test_support.h"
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

// One screen size in pixels with the results expected for it: whether it counts as tall, the
// camera's orthographic size and the canvas scaler's match value.
struct ScreenCase {
  int width, height;
  bool tall;
  float cameraSize;
  float match;
};

class TallScreen : public testing::HudTest, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  // The base constructor sets the screen resolution, so the size is in place before the test body
  // builds the HUD.
  TallScreen() : HudTest(GetParam().width, GetParam().height) {}
};

TEST_P(TallScreen, AdaptsCameraCanvasAndTopBar) {
  const ScreenCase& c = GetParam();
  HUD& hud = BuildShippedHud();
  EXPECT_EQ(hud.IsLikeIPnoneX, c.tall);
  // The fixture starts the camera at size 5, so the expected value can only come from building the
  // HUD.
  EXPECT_NEAR(camera.orthographicSize(), c.cameraSize, 0.05f);
  EXPECT_EQ(hud.GetComponent<CanvasScaler>()->matchWidthOrHeight, c.match);

  ASSERT_EQ(hud.moveDownForIPhoneX.size(), 1u);
  RectTransform& topBar = *hud.moveDownForIPhoneX[0];
  // Offsets are in canvas units, while screenRect is in pixels. That is why the drop is multiplied
  // by the canvas scale factor in the pixel checks below.
  const float drop = c.tall ? 50.0f : 0.0f;
  EXPECT_EQ(topBar.offsetMax(), Vector2(0.0f, -drop));
  const float scale = hud.GetComponent<Canvas>()->scaleFactor();
  EXPECT_NEAR(topBar.screenRect().yMax(), static_cast<float>(c.height) - drop * scale, 0.01f);
  // The counter sits in the top bar, so it moves down with it.
  const RectTransform& coins = static_cast<const RectTransform&>(hud.coins->transform());
  // The counter's top edge lies 24 canvas units below the top of the bar, so on a tall screen it
  // is 50 + 24 = 74 units below the screen's top.
  EXPECT_NEAR(coins.screenRect().yMax(), static_cast<float>(c.height) - (24.0f + drop) * scale, 0.01f);
}

// The expected camera sizes agree with 160 × height / width and a lower bound of 284: 2340 / 1080
// gives 346.67 and 1920 / 1080 gives 284.44, while 1620 / 1080 would give 240 and is held at 284.
INSTANTIATE_TEST_SUITE_P(Cases, TallScreen,
                         ::testing::Values(ScreenCase{1080, 2340, true, 346.67f, 0.0f},
                                           ScreenCase{1080, 1920, false, 284.44f, 1.0f},
                                           ScreenCase{1080, 1620, false, 284.0f, 1.0f}));

using HudScene = testing::HudTest;

TEST_F(HudScene, GameStartHidesTheScreensAndShowsTheCounters) {
  HUD& hud = BuildShippedHud();
  EXPECT_EQ(HUD::Instance(), &hud);
  // The fixture creates this object inactive, so being active shows that the HUD switched it on.
  EXPECT_TRUE(dragArea.activeSelf());
  for (GameObject* screen : {&hud.levelCompleted->gameObject(), &hud.chestRoom->gameObject(),
                             &hud.customize->gameObject(), &hud.settings->gameObject(), &hud.home->gameObject(),
                             &hud.newSkinPopup->gameObject(), &hud.rateUs->gameObject(), hud.loading.get(),
                             &hud.levelsScreen->gameObject(), &hud.dailySkins->gameObject()}) {
    EXPECT_FALSE(screen->activeSelf()) << screen->name();
  }
  EXPECT_TRUE(hud.levelsScreen->initialized());
  EXPECT_TRUE(hud.keys->gameObject().activeInHierarchy());
  EXPECT_TRUE(hud.coins->gameObject().activeInHierarchy());
  // The daily-skin screen was asked once at start, yet stays hidden in the loop above.
  EXPECT_EQ(hud.dailySkins->showIfNeededCount(), 1);
  EXPECT_NE(hud.GetComponent<Haptic>(), nullptr);
}

TEST_F(HudScene, ReturningFromPauseAsksForTheDailySkinAgain) {
  HUD& hud = BuildShippedHud();
  hud.dailySkins->Show(nullptr);
  engine.SetApplicationPaused(true);
  // Going into the pause does not ask; only the return from it raises the count.
  EXPECT_EQ(hud.dailySkins->showIfNeededCount(), 1);
  EXPECT_TRUE(hud.dailySkins->isShown());
  engine.SetApplicationPaused(false);
  EXPECT_EQ(hud.dailySkins->showIfNeededCount(), 2);
  // The screen opened by hand above is closed by the return, not left as it was.
  EXPECT_FALSE(hud.dailySkins->isShown());
}

TEST_F(HudScene, StateHooksSwitchHomeLevelHudAndCompletedScreen) {
  HUD& hud = BuildShippedHud();
  // Reads the three states afresh on each call, in the order home, level HUD, completed screen.
  auto shown = [&] {
    return std::tuple(hud.home->gameObject().activeSelf(), hud.levelUI->gameObject().activeSelf(),
                      hud.levelCompleted->isShown());
  };
  hud.OnLevelIsWaiting();
  EXPECT_EQ(shown(), std::tuple(true, false, false));
  hud.OnLevelStartPlaying();
  EXPECT_EQ(shown(), std::tuple(false, true, false));
  hud.OnBeginCompleteLevelAnimation(3);
  // The start of the completion animation changes none of the three; the level HUD gives way only
  // at OnLevelCompleted.
  EXPECT_EQ(shown(), std::tuple(false, true, false));
  hud.OnLevelCompleted(3);
  EXPECT_EQ(shown(), std::tuple(false, false, true));
  EXPECT_EQ(hud.levelCompleted->coinsCollected(), 3);
  hud.OnNextLevelStartLoading();
  // Home is already back when the next level starts loading, before any OnLevelIsWaiting.
  EXPECT_EQ(shown(), std::tuple(true, false, false));
}

TEST_F(HudScene, HomeButtonsOpenTheirScreensByTouch) {
  HUD& hud = BuildShippedHud();
  hud.OnLevelIsWaiting();
  Step();
  auto button = [&](const char* path) -> RectTransform& {
    return static_cast<RectTransform&>(*hud.home->transform().Find(path));
  };
  Tap(button("SettingsButton"));
  EXPECT_TRUE(hud.settings->gameObject().activeSelf());
  Tap(static_cast<RectTransform&>(*hud.settings->transform().Find("Panel/BackButton")));
  EXPECT_FALSE(hud.settings->gameObject().activeSelf());
  Tap(button("LevelsButton"));
  EXPECT_TRUE(hud.levelsScreen->isShown());
  // Closes the levels screen first, so that the next tap is made on the home screen again.
  Tap(static_cast<RectTransform&>(*hud.levelsScreen->transform().Find("BackButton")));
  Tap(button("CustomizeButton"));
  EXPECT_TRUE(hud.customize->isShown());
}

TEST_F(HudScene, LayoutProblemsAreReportedAndLeaveNothingBehind) {
  const auto missing = BuildHud({.layoutFile = data.Path() / "missing.json"});
  ASSERT_FALSE(missing.IsOk());
  EXPECT_NE(missing.Error().find("missing.json"), std::string::npos) << missing.Error();

  // A readable layout that has Home but lacks the top bar, so building fails on a missing element
  // and not on reading the file.
  const auto file = data.Write("hud.json", R"({"name": "HUD", "stretch": true, "canvas": {},
    "children": [{"name": "Home", "stretch": true}]})");
  const auto incomplete = BuildHud({.layoutFile = file});
  ASSERT_FALSE(incomplete.IsOk());
  EXPECT_NE(incomplete.Error().find("hud.json: no element \"TopBar/Coins\""), std::string::npos)
      << incomplete.Error();
  // A failed build must leave neither a HUD object in the scene nor a registered instance.
  EXPECT_EQ(GameObject::Find("HUD"), nullptr);
  EXPECT_EQ(HUD::Instance(), nullptr);
}

}  // namespace
}  // namespace fm

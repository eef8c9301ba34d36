// The home screen, settings, rate screen, keys indicator and haptics.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "meta/haptic.h"
#include "meta/home.h"
#include "meta/hud_test_support.h"
#include "meta/rate_us.h"
#include "meta/settings.h"
#include "meta/top_keys.h"

namespace fm {
namespace {

using SmallScreens = testing::HudTest;

// Show rewrites both toggle labels in lower case, while the bloom handler writes "Off" and "On"
// with a capital. The exact case therefore tells which of the two last set the bloom label.
TEST_F(SmallScreens, SettingsLabelsFollowTheTogglesAndReopenInLowerCase) {
  HUD& hud = BuildShippedHud();
  Settings& settings = *hud.settings;
  settings.Show();
  EXPECT_EQ(settings.bloomText->text(), "bloom: on");
  EXPECT_EQ(settings.retroText->text(), "retro tv: on");
  EXPECT_EQ(settings.consentText->text(), "WITHDRAW CONSENT");
  settings.OnToggleBloom();
  EXPECT_EQ(settings.bloomText->text(), "bloom: Off");
  EXPECT_FALSE(UserProgress::Instance().EnableBloom());
  settings.OnToggleBloom();
  EXPECT_EQ(settings.bloomText->text(), "bloom: On");
  settings.OnToggleRetroCamera();
  EXPECT_EQ(settings.retroText->text(), "retro tv: off");
  settings.OnBack();
  EXPECT_FALSE(settings.gameObject().activeSelf());
  // Reopening has to rebuild the labels from the stored values: bloom was switched off and on
  // again, so it reads "on", and retro stays "off" from its single toggle.
  settings.Show();
  EXPECT_EQ(settings.bloomText->text(), "bloom: on");
  EXPECT_EQ(settings.retroText->text(), "retro tv: off");
  EXPECT_FALSE(std::filesystem::exists(UserProgress::SaveFilePath())) << "the toggles are not saved here";
  // Consent is held by the kit and not by UserProgress, so the result is read there. The label
  // offered withdrawal, so this call has to leave the kit without consent.
  settings.OnConsent();
  EXPECT_FALSE(kit::Kit::Instance()->HasConsent());
}

// Follows three animations on one clock. The overlay fades linearly to alpha 0.9 in 0.2 s, the
// content scales from 0 to 1 in 0.5 s with an overshoot, and the "NO, THANKS" label stays
// transparent for 1 s and then fades in over another second. The checks fall at 0.1, 0.25, 0.5, 1,
// 1.5 and 2 s.
TEST_F(SmallScreens, RateScreenPopsInDimsAndFadesInNoThanks) {
  HUD& hud = BuildShippedHud();
  RateUs& rate = *hud.rateUs;
  rate.Show();
  Transform& content = *rate.transform().Find("Content");
  Image& overlay = *rate.GetComponent<Image>();
  EXPECT_EQ(content.localScale().x, 0.0f);
  EXPECT_EQ(overlay.color(), kColorClear);
  EXPECT_EQ(rate.NoThanks->color(), Color(1.0f, 1.0f, 1.0f, 0.0f));
  EXPECT_EQ(rate.titleText->text(), "ENJOYING THE GAME?");
  EXPECT_EQ(rate.rateText->text(), "RATE US");
  EXPECT_EQ(rate.NoThanks->text(), "NO, THANKS");

  RunSeconds(0.1f);  // overlay halfway, linear
  EXPECT_NEAR(overlay.color().a, 0.45f, 1e-3f);
  // Only alpha may change: the colour part stays black, so the screen behind darkens without
  // taking on a tint.
  EXPECT_EQ(Vector3(overlay.color()), Vector3(0.0f));
  RunSeconds(0.15f);  // content at half time overshoots: 1 + 0.25 (1.70158 - 2.70158 / 2)
  EXPECT_NEAR(content.localScale().x, 1.0877f, 1e-3f);
  RunSeconds(0.25f);
  EXPECT_FLOAT_EQ(content.localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(overlay.color().a, 0.9f);
  RunSeconds(0.5f);  // 1 s: the label is still transparent
  EXPECT_NEAR(rate.NoThanks->color().a, 0.0f, 1e-3f);
  RunSeconds(0.5f);
  EXPECT_NEAR(rate.NoThanks->color().a, 0.5f, 1e-3f);
  RunSeconds(0.5f);
  EXPECT_EQ(rate.NoThanks->color(), kColorWhite);
}

TEST_F(SmallScreens, RatingClosesAndOpensTheStorePageShortlyAfter) {
  HUD& hud = BuildShippedHud();
  hud.rateUs->Show();
  hud.rateUs->OnRate();
  EXPECT_FALSE(hud.rateUs->gameObject().activeSelf());
  // The page must not open from inside OnRate. The screen closes first and the link follows within
  // 0.12 s.
  EXPECT_TRUE(openedUrls.empty());
  RunSeconds(0.12f);
  ASSERT_EQ(openedUrls.size(), 1u);
  EXPECT_EQ(openedUrls[0], "https://play.google.com/store/apps/details?id=com.fluidmaze.game");
  hud.rateUs->Show();
  hud.rateUs->OnNoThanks();
  RunSeconds(0.5f);
  // The count is still 1 from the earlier rating, so declining has opened nothing even after half
  // a second.
  EXPECT_EQ(openedUrls.size(), 1u);
}

// One role of the level with the widgets expected for it. In each case exactly one of the number,
// the coins badge and the quest badge is visible.
struct HomeCase {
  const char* name;
  bool coins, quest;
  bool numberShown, coinsShown, questShown;
};

class HomeLabels : public testing::HudTest, public ::testing::WithParamInterface<HomeCase> {};

TEST_P(HomeLabels, ShowTheNumberOrTheBadgeOfTheLevel) {
  const HomeCase& c = GetParam();
  HUD& hud = BuildShippedHud();
  level.numberInGame = 7;
  level.CoinsLevel = c.coins;
  level.QuestLevel = c.quest;
  hud.OnLevelIsWaiting();
  Step();
  Home& home = *hud.home;
  EXPECT_EQ(home.shownLevel(), 7);
  // The text is set to the level number in all three cases, even where a badge replaces the label,
  // so only visibility differs between them.
  EXPECT_EQ(home.levelNumber->text(), "LEVEL 7");
  EXPECT_EQ(home.levelNumber->gameObject().activeSelf(), c.numberShown);
  EXPECT_EQ(home.coinsLevelIndicator->activeSelf(), c.coinsShown);
  EXPECT_EQ(home.questLevelIndicator->activeSelf(), c.questShown);
  EXPECT_EQ(home.bonusLevelText->text(), "BONUS LEVEL");
  EXPECT_EQ(home.questLevelText->text(), "QUEST LEVEL");
  EXPECT_EQ(home.levelsText->text(), "LEVELS");
}

// The case name becomes part of the test name, so it has to be unique and limited to characters
// gtest accepts there.
INSTANTIATE_TEST_SUITE_P(Cases, HomeLabels,
                         ::testing::Values(HomeCase{"ordinary", false, false, true, false, false},
                                           HomeCase{"coins", true, false, false, true, false},
                                           HomeCase{"quest", false, true, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// OnLevelIsWaiting is called only once. The later changes of number and role have to be noticed by
// a plain frame.
TEST_F(SmallScreens, HomeFollowsTheLevelAndItsRole) {
  HUD& hud = BuildShippedHud();
  hud.OnLevelIsWaiting();
  Step();
  EXPECT_EQ(hud.home->levelNumber->text(), "LEVEL 1");
  level.numberInGame = 2;
  Step();
  EXPECT_EQ(hud.home->levelNumber->text(), "LEVEL 2");
  level.CoinsLevel = true;  // the same level back in another role
  Step();
  EXPECT_TRUE(hud.home->coinsLevelIndicator->activeSelf());
}

TEST_F(SmallScreens, TestBuildsCaptionTheLevelsButtonUnlocked) {
  // The flag is static and is set before the HUD is built. The caption is checked without running
  // a frame, so it has to be in place when OnLevelIsWaiting returns.
  Game::UnlockedBuild = true;
  HUD& hud = BuildShippedHud();
  hud.OnLevelIsWaiting();
  EXPECT_EQ(hud.home->levelsText->text(), "! UNLOCKED !");
}

TEST_F(SmallScreens, KeysIndicatorShowsTheKeysHeld) {
  HUD& hud = BuildShippedHud();
  UserProgress::Instance().SetKeysCount(2);
  Step();
  const auto& keys = hud.keys->keys;
  // An ASSERT, because the lines below index all three images and would read out of range on a
  // shorter list.
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0]->color(), kColorWhite);
  EXPECT_EQ(keys[1]->color(), kColorWhite);
  EXPECT_EQ(keys[2]->color(), Color(1.0f, 1.0f, 1.0f, TopKeys::kMissingKeyAlpha));
}

TEST_F(SmallScreens, HapticRequestsOnlyRaiseTheirFlags) {
  HUD& hud = BuildShippedHud();
  Haptic& haptic = *hud.GetComponent<Haptic>();
  haptic.TriggerHardHaptic();
  haptic.TriggerNow(HapticFeedbackType::Success);
  // No frame runs between the requests and the checks, so the flags are seen just as the calls
  // left them. The Success request must touch neither the light nor the medium flag.
  EXPECT_TRUE(haptic.hardPending());
  EXPECT_FALSE(haptic.lightPending());
  EXPECT_FALSE(haptic.mediumPending());
}

}  // namespace
}  // namespace fm

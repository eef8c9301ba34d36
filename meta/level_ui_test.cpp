#include "meta/level_ui.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "meta/hud_test_support.h"

namespace fm {
namespace {

class LevelHud : public testing::HudTest {
 protected:
  LevelHud() : hud(BuildShippedHud()), ui(*hud.levelUI) {}

  bool skipShown() const { return ui.skipLevel->activeSelf(); }

  // Declared before ui, because members are initialised in this order and ui is taken from hud.
  HUD& hud;
  LevelUI& ui;
};

TEST_F(LevelHud, SkipButtonAppearsTwentyFiveSecondsAfterPlayStarts) {
  RunSeconds(3.0f);  // waiting for the first drag does not count
  hud.OnLevelStartPlaying();
  EXPECT_FALSE(skipShown());
  // At 60 frames a second this is 1494 frames, and the 0.2 s below adds 12, so the two checks lie
  // at 24.9 s and 25.1 s around the 25 s delay.
  RunSeconds(24.9f);
  EXPECT_FALSE(skipShown());
  RunSeconds(0.2f);
  EXPECT_TRUE(skipShown());
  EXPECT_EQ(ui.timeToShowSkip(), LevelUI::kNever);
  EXPECT_EQ(ui.skipText->text(), "SKIP");
}

TEST_F(LevelHud, SkipButtonNeverShowsDuringTheCompletion) {
  hud.OnLevelStartPlaying();
  RunSeconds(20.0f);
  hud.OnBeginCompleteLevelAnimation(0);
  // Play and completion together last 50 s, well past the delay, so a timer still armed would show
  // the button.
  RunSeconds(30.0f);
  EXPECT_FALSE(skipShown());
  // A button already shown goes away when the completion begins.
  hud.OnLevelStartPlaying();
  // Starting play again arms the delay anew, even after a completion had cancelled it.
  RunSeconds(26.0f);
  ASSERT_TRUE(skipShown());
  hud.OnBeginCompleteLevelAnimation(0);
  EXPECT_FALSE(skipShown());
}

TEST_F(LevelHud, ProgressShowsThePercentOfTheController) {
  hud.OnLevelStartPlaying();
  percent = 42;
  // The percentage is polled in Update, so the text follows only after a frame.
  Step();
  EXPECT_EQ(ui.progress->text(), "42%");
  EXPECT_TRUE(ui.progressPanel->activeSelf());
  EXPECT_FALSE(ui.questProgress->activeSelf());
}

TEST_F(LevelHud, QuestLevelsShowTheQuestItemsUncoloured) {
  ASSERT_FALSE(ui.questItems.empty());
  ui.questItems[0]->SetColor(kColorWhite);  // collected in the previous quest
  // Must be set before play starts, because Show picks the panel at that moment.
  level.QuestLevel = true;
  hud.OnLevelStartPlaying();
  EXPECT_TRUE(ui.questProgress->activeSelf());
  EXPECT_FALSE(ui.progressPanel->activeSelf());
  for (const Ref<Image>& item : ui.questItems) EXPECT_EQ(item->color(), ui.questItmesNoColor);
}

// An advert outcome and whether the level must count as skipped after it.
struct SkipCase {
  kit::AdvertOutcome outcome;
  bool skipped;
};

class SkipVideo : public LevelHud, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipVideo, SkipsOnlyWhenTheVideoWasWatched) {
  level.numberInGame = 12;
  // Level numbers start at 1 and the list at 0, so level 12 is entry 11.
  level.name = LevelManager::Levels()[11];
  kit::Kit::Instance()->SetAdvertPolicy(kit::AlwaysAdvertOutcome(GetParam().outcome));
  hud.OnLevelStartPlaying();
  ui.OnSkipLevel();
  EXPECT_EQ(nextLevelLoads, 0);  // the result arrives when the video closes
  // The fixture's rewarded video lasts one second, so two are enough for its result to arrive.
  RunSeconds(2.0f);
  EXPECT_EQ(nextLevelLoads, GetParam().skipped ? 1 : 0);
  EXPECT_EQ(LevelManager::Instance().WasCompleted(level.name), GetParam().skipped);
  std::ifstream events(kit::Kit::Instance()->Events().FilePath());
  std::stringstream text;
  text << events.rdbuf();
  // Searches the raw event text, so field order and spacing matter here.
  const bool failedEvent = text.str().find(R"("event":"level_failed","level":12,"score":0)") != std::string::npos;
  EXPECT_EQ(failedEvent, GetParam().skipped) << text.str();
}

INSTANTIATE_TEST_SUITE_P(Cases, SkipVideo,
                         ::testing::Values(SkipCase{kit::AdvertOutcome::Completed, true},
                                           SkipCase{kit::AdvertOutcome::Dismissed, false},
                                           SkipCase{kit::AdvertOutcome::Unavailable, false}));

}  // namespace
}  // namespace fm

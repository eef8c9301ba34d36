// The bot in the whole game, started as the executables start it: it closes the rate screen
// that the game puts up over a level (it takes the pointer, so no drag would reach the maze)
// and plays the level.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/game_startup.h"
#include "engine/core/game_object.h"
#include "kit/test_temp_dir.h"
#include "level/autoplay/game_driver.h"
#include "meta/hud.h"
#include "meta/rate_us.h"
#include "meta/user_progress.h"

namespace fm {
namespace {

const std::filesystem::path kAssets = FM_ASSETS_DIR;
// Game seconds the bot gets for the first level: several times what it needs.
constexpr float kSeconds = 30.0f;

TEST(BotInTheGame, ClosesTheRateScreenOverALevelAndPlaysIt) {
  const kit::TestTempDir data;
  ASSERT_TRUE(PrepareDataFolder(data.Path().string(), false));
  {
    GameStartup startup({.seed = 1, .firstLevel = "", .loadingPause = false});
    ASSERT_TRUE(startup.OpenLoadingScene());
    autoplay::GameDriver driver(startup.engine(), kAssets / "levels", kSeconds);
    const kit::Result<std::string> opened = driver.OpenedLevel();
    ASSERT_TRUE(opened.IsOk()) << opened.Error();
    ASSERT_NE(HUD::Instance(), nullptr);
    RateUs& rateScreen = *HUD::Instance()->rateUs;
    rateScreen.Show();

    const kit::Result<autoplay::LevelResult> played = driver.Play(opened.Value());
    ASSERT_TRUE(played.IsOk()) << played.Error();
    EXPECT_TRUE(played.Value().completed) << "progress " << played.Value().progress;
    EXPECT_FALSE(rateScreen.gameObject().activeSelf());
  }
  UserProgress::SetDataFolder({});
}

}  // namespace
}  // namespace fm

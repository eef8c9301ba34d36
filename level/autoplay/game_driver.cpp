/*
 * Steps the engine until a condition holds, the frame allowance is used up or the engine is asked
 * to quit. Play prepares the bot and then steps until it reports the level finished, while opening
 * a level and the two waits run the same loop with other conditions.
 */
#include "level/autoplay/game_driver.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "level/game.h"
#include "meta/hud.h"
#include "meta/level_completed.h"
#include "meta/rate_us.h"
#include "meta/top_coins.h"

namespace fm::autoplay {
namespace {

bool CompletedScreenShows() {
  const HUD* hud = HUD::Instance();
  return hud != nullptr && hud->levelCompleted && hud->levelCompleted->gameObject().activeInHierarchy();
}

// A missing HUD or coin counter counts as nothing in flight, so the wait ends at once.
bool NoCoinInFlight() {
  const HUD* hud = HUD::Instance();
  return hud == nullptr || !hud->coins || hud->coins->flyingCoinsCount() == 0;
}

}  // namespace

GameDriver::GameDriver(Engine& engine, std::filesystem::path levelsFolder, float maxSeconds)
    : engine_(engine),
      maxSeconds_(maxSeconds),
      bot_(std::move(levelsFolder), static_cast<int>(maxSeconds * kFramesPerSecond)) {}

template <class Done>
bool GameDriver::StepUntil(int frames, Done done) {
  // The condition is tested before each step, so one that already holds costs no frame.
  for (int frame = 0; frame < frames && !done(); ++frame) {
    if (engine_.quitRequested()) return false;
    engine_.Step();
  }
  // Asked again so that a condition met by the last step counts. It can therefore run twice with
  // no step between, and must tolerate that.
  return done();
}

kit::Result<std::string> GameDriver::OpenedLevel() {
  const bool opened = StepUntil(kLoadFrames, [] {
    const Game* game = Game::Instance();
    return game != nullptr && !game->CurrentLevelInfo.name.empty();
  });
  if (!opened) return kit::Result<std::string>::Failure("the game opened no level");
  return kit::Result<std::string>::Success(Game::Instance()->CurrentLevelInfo.name);
}

kit::Result<LevelResult> GameDriver::Play(const std::string& name) {
  if (const kit::Status expected = bot_.Expect(name); !expected.IsOk())
    return kit::Result<LevelResult>::Failure(expected.Error());
  // Loading has its own share because the bot counts frames only once the level is ready: 120
  // seconds gives 600 + 7200 = 7800 frames.
  const int budget = kLoadFrames + static_cast<int>(maxSeconds_ * kFramesPerSecond);
  const bool played = StepUntil(budget, [this] {
    CloseRateScreenWhenRead();
    return bot_.finished();
  });
  if (!played)
    return kit::Result<LevelResult>::Failure(name + " did not load");
  return kit::Result<LevelResult>::Success(bot_.result());
}

void GameDriver::CloseRateScreenWhenRead() {
  HUD* hud = HUD::Instance();
  const bool shown = hud != nullptr && hud->rateUs && hud->rateUs->gameObject().activeInHierarchy();
  // Only an unbroken showing counts; a hidden screen starts the count over.
  rateScreenFrames_ = shown ? rateScreenFrames_ + 1 : 0;
  if (rateScreenFrames_ <= kRateScreenFrames) return;
  // The count passes the limit only on a frame where the screen is shown, so hud and rateUs are
  // set here.
  hud->rateUs->OnNoThanks();
  rateScreenFrames_ = 0;
}

bool GameDriver::WaitForCompletedScreen() { return StepUntil(kCompletionFrames, CompletedScreenShows); }

bool GameDriver::WaitForCoinFlights() { return StepUntil(kCoinFlightFrames, NoCoinInFlight); }

}  // namespace fm::autoplay

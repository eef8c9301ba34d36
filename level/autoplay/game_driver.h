// GameDriver: steps the running game for the bot, the way a player's time passes: it waits for
// the level the game opens, lets GameBot play it to completion or to the end of its time, and
// afterwards waits, like a player, for the level-completed screen. The rate screen that the game
// may put up over the next level is closed the way a player closes it: read, then "No thanks".
// The caller decides which level comes next (Game::LoadLevel, Game::LoadNextLevel); the driver
// never moves the game on.
#pragma once

#include <filesystem>
#include <string>

#include "kit/result.h"
#include "level/autoplay/autoplay_report.h"
#include "level/autoplay/game_bot.h"
#include "meta/rate_us.h"

namespace fm {
class Engine;
}  // namespace fm

namespace fm::autoplay {

/// Runs frames of the game while the bot plays.
class GameDriver {
 public:
  /// Frames of play in a second of game time.
  static constexpr int kFramesPerSecond = 60;
  /// Frames allowed for the game to open a level and for it to load.
  static constexpr int kLoadFrames = 600;
  /// Frames allowed for the completion sequence to reach the level-completed screen.
  static constexpr int kCompletionFrames = 900;
  /// Frames allowed for coins in flight to the counter to land.
  static constexpr int kCoinFlightFrames = 600;
  /// Frames the rate screen is looked at before its No-thanks label is pressed: the label's
  /// delay and fade-in.
  static constexpr int kRateScreenFrames =
      static_cast<int>((RateUs::kNoThanksDelay + RateUs::kNoThanksDuration) * kFramesPerSecond);

  /// A driver of `engine`'s game whose bot reads level maps from `levelsFolder` and plays each
  /// level for at most `maxSeconds` of game time. The game's start-up must be under way.
  GameDriver(Engine& engine, std::filesystem::path levelsFolder, float maxSeconds);

  /// The name of the level the game has started to open, after waiting for the game to start
  /// one if it has not yet; fails when none is opened in time or the game stopped.
  kit::Result<std::string> OpenedLevel();
  /// Plays `name`, the level the game is opening or has open, until it completes or its time
  /// runs out, closing the rate screen if it shows; fails (with the reason) when the bot cannot
  /// read the level or it never loads.
  kit::Result<LevelResult> Play(const std::string& name);
  /// After a completed level: runs frames until the level-completed screen shows; false when
  /// it does not within kCompletionFrames.
  bool WaitForCompletedScreen();
  /// Runs frames until no coin is in flight to the coin counter (each is credited on landing);
  /// false when some are still in the air after kCoinFlightFrames.
  bool WaitForCoinFlights();

  /// Game seconds a level may take.
  float maxSeconds() const { return maxSeconds_; }

 private:
  // Runs frames until `done` holds, at most `frames` of them; whether it holds.
  template <class Done>
  bool StepUntil(int frames, Done done);
  // Presses "No thanks" once the rate screen has been up for kRateScreenFrames.
  void CloseRateScreenWhenRead();

  Engine& engine_;
  float maxSeconds_;
  GameBot bot_;
  int rateScreenFrames_ = 0;
};

}  // namespace fm::autoplay

/*
 * Drives the game through consecutive levels and reduces the outcome to one verdict. PlayLevels
 * gathers a RunRecord and failure texts while it alternates between playing the open level and
 * loading the next. RunSoak then completes the record with the final balances, has CheckSaveFile
 * compare it with the disk, and prints the result. Failures are collected as text, so the final
 * line can name several at once.
 */
#include "level/autoplay/soak.h"

#include <cstdio>
#include <string>
#include <vector>

#include "level/autoplay/game_driver.h"
#include "level/autoplay/save_check.h"
#include "level/game.h"
#include "level/level_manager.h"
#include "meta/user_progress.h"

namespace fm::autoplay {
namespace {

void PrintLine(const std::string& line) {
  std::printf("%s\n", line.c_str());
  // Flushing makes each line appear at once, even when output goes to a pipe or file.
  std::fflush(stdout);
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
  return text;
}

std::string Levels(int count) { return std::to_string(count) + (count == 1 ? " level" : " levels"); }

// Whether the run has played all it was asked to, after completing `level`.
bool Done(const SoakSettings& settings, int levelsPlayed, const LevelManager::LevelInfo& level) {
  // A positive setting counts levels played; zero goes by the level's own number, so a run may
  // start anywhere in the catalogue.
  if (settings.levels > 0) return levelsPlayed >= settings.levels;
  return level.numberInGame >= LevelManager::GetTotalLevelsCount();
}

// The levels of one soak run and what went wrong with them.
struct Played {
  RunRecord record;
  int attempted = 0;  // levels the bot set out to play
  std::vector<std::string> failures;
};

// Plays level after level in the game's own sequence until `settings` are met or one fails.
Played PlayLevels(GameDriver& driver, const SoakSettings& settings) {
  Played run;
  int lostIn = 0;
  kit::Result<std::string> opened = driver.OpenedLevel();
  if (opened.IsOk()) {
    // Taken before the first level is played, as the save check replays the counter and judges the
    // balance from these starting values.
    run.record.levelsWithoutCoinsAtStart = LevelManager::Instance().LevelsWithoutCoins();
    run.record.coinsAtStart = UserProgress::Instance().Coins();
  }
  while (opened.IsOk()) {
    Game& game = *Game::Instance();
    // Played to the end of the catalogue: the sequence went round to its start.
    if (settings.levels == 0 && !run.record.completed.empty() &&
        game.CurrentLevelInfo.numberInGame <= run.record.completed.back().numberInGame)
      break;
    // Counted before playing, so a level that fails still shows up in the final tally.
    ++run.attempted;
    const kit::Result<LevelResult> outcome = driver.Play(opened.Value());
    if (!outcome.IsOk()) {
      run.failures.push_back(outcome.Error());
      break;
    }
    const LevelResult& result = outcome.Value();
    PrintLine(ResultLine(result));
    if (!result.completed) {
      run.failures.push_back(result.name + " not completed within " +
                             std::to_string(static_cast<int>(settings.maxSeconds)) + " s");
      break;
    }
    // A completed level that did not pass is only counted here; the run goes on, and one failure
    // after the loop covers them all.
    lostIn += result.passed() ? 0 : 1;
    // Recorded before LoadNextLevel moves the game on, and before the wait below, so a level whose
    // screen never shows still counts as completed.
    run.record.completed.push_back(game.CurrentLevelInfo);
    if (!driver.WaitForCompletedScreen()) {
      run.failures.push_back("the level-completed screen did not show after " + result.name);
      break;
    }
    if (Done(settings, run.attempted, run.record.completed.back())) break;
    game.LoadNextLevel();
    opened = driver.OpenedLevel();
  }
  // Covers both the first opening and any later one, since either leaves its error in the same
  // variable.
  if (!opened.IsOk()) run.failures.push_back(opened.Error());
  if (lostIn > 0) run.failures.push_back("particles lost in " + Levels(lostIn));
  return run;
}

}  // namespace

bool RunSoak(Engine& engine, const SoakSettings& settings) {
  GameDriver driver(engine, settings.levelsFolder, settings.maxSeconds);
  Played run = PlayLevels(driver, settings);
  // The balance is read only after this wait; a timeout adds a failure but the save is still
  // checked.
  if (!driver.WaitForCoinFlights()) run.failures.push_back("coins still in flight to the counter");

  const UserProgress& progress = UserProgress::Instance();
  // Coins and keys must be copied before CheckSaveFile, which replaces the store that progress
  // refers to.
  run.record.coins = progress.Coins();
  run.record.keys = progress.KeysCount();
  const std::vector<std::string> problems = CheckSaveFile(settings.dataFolder, run.record);
  for (const std::string& problem : problems) PrintLine("soak: save: " + problem);
  const std::string save = problems.empty() ? "save consistent" : "save inconsistent";

  const int completed = static_cast<int>(run.record.completed.size());
  if (run.failures.empty() && problems.empty()) {
    PrintLine("soak: " + Levels(completed) + ", all completed, " + save);
    return true;
  }
  // With no fixed number asked, the attempted levels stand in for it. Stopping in the third level
  // after two completions reads "2 of 5 levels" when 5 were asked and "2 of 3 levels" when the
  // setting is 0.
  const int asked = settings.levels > 0 ? settings.levels : run.attempted;
  run.failures.push_back(std::to_string(completed) + " of " + Levels(asked) + " completed, " + save);
  PrintLine("soak: FAIL: " + Joined(run.failures));
  return false;
}

}  // namespace fm::autoplay

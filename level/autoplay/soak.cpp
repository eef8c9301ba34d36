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
  if (settings.levels > 0) return levelsPlayed >= settings.levels;
  return level.numberInGame >= LevelManager::GetTotalLevelsCount();
}

}  // namespace

bool RunSoak(Engine& engine, const SoakSettings& settings) {
  GameDriver driver(engine, settings.levelsFolder, settings.maxSeconds);
  RunRecord record;
  std::vector<std::string> failures;
  int attempted = 0;
  int lostIn = 0;

  kit::Result<std::string> opened = driver.OpenedLevel();
  if (opened.IsOk()) {
    record.levelsWithoutCoinsAtStart = LevelManager::Instance().LevelsWithoutCoins();
    record.coinsAtStart = UserProgress::Instance().Coins();
  }
  while (opened.IsOk()) {
    Game* game = Game::Instance();
    // Played to the end of the catalogue: the sequence went round to its start.
    if (settings.levels == 0 && !record.completed.empty() &&
        game->CurrentLevelInfo.numberInGame <= record.completed.back().numberInGame)
      break;
    ++attempted;
    const kit::Result<LevelResult> outcome = driver.Play(opened.Value());
    if (!outcome.IsOk()) {
      failures.push_back(outcome.Error());
      break;
    }
    const LevelResult& result = outcome.Value();
    PrintLine(ResultLine(result));
    if (!result.completed) {
      failures.push_back(result.name + " not completed within " + std::to_string(static_cast<int>(settings.maxSeconds)) +
                         " s");
      break;
    }
    lostIn += result.passed() ? 0 : 1;
    record.completed.push_back(game->CurrentLevelInfo);
    if (!driver.WaitForCompletedScreen()) {
      failures.push_back("the level-completed screen did not show after " + result.name);
      break;
    }
    if (Done(settings, attempted, record.completed.back())) break;
    game->LoadNextLevel();
    opened = driver.OpenedLevel();
  }
  if (!opened.IsOk()) failures.push_back(opened.Error());
  if (lostIn > 0) failures.push_back("particles lost in " + Levels(lostIn));
  if (!driver.WaitForCoinFlights()) failures.push_back("coins still in flight to the counter");

  const UserProgress& progress = UserProgress::Instance();
  record.coins = progress.Coins();
  record.keys = progress.KeysCount();
  const std::vector<std::string> problems = CheckSaveFile(settings.dataFolder, record);
  for (const std::string& problem : problems) PrintLine("soak: save: " + problem);
  const std::string save = problems.empty() ? "save consistent" : "save inconsistent";

  const int completed = static_cast<int>(record.completed.size());
  if (failures.empty() && problems.empty()) {
    PrintLine("soak: " + Levels(completed) + ", all completed, " + save);
    return true;
  }
  failures.push_back(std::to_string(completed) + " of " + Levels(settings.levels > 0 ? settings.levels : attempted) +
                     " completed, " + save);
  PrintLine("soak: FAIL: " + Joined(failures));
  return false;
}

}  // namespace fm::autoplay

/*
 * Compares a run's record with the progress stores after pointing them at the saved data. A
 * missing or unreadable file ends the check with at most one message; otherwise the differences
 * accumulate in a fixed order: completions, last level and counter, coins, keys. The expected
 * coins-level counter is replayed from the record instead of being stored in it.
 */
#include "level/autoplay/save_check.h"

#include <system_error>

#include "meta/save_file.h"
#include "meta/user_progress.h"

namespace fm::autoplay {
namespace {

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Appends "what: saved N, the run saw M" when the two differ.
void Compare(std::vector<std::string>& problems, const std::string& what, std::int64_t saved, std::int64_t seen) {
  if (saved != seen)
    problems.push_back(what + ": saved " + std::to_string(saved) + ", the run saw " + std::to_string(seen));
}

}  // namespace

std::vector<std::string> CheckSaveFile(const std::filesystem::path& dataFolder, const RunRecord& record) {
  // This must come before the path is asked for and before the stores are read below, since both
  // depend on the folder. It also drops the store the game held, so callers copy what they need
  // from it first.
  UserProgress::SetDataFolder(dataFolder);
  const std::filesystem::path path = UserProgress::SaveFilePath();
  std::error_code ignored;
  // The error_code overload does not throw; a failed query returns false and is handled as a
  // missing file.
  if (!std::filesystem::exists(path, ignored)) {
    // A run that completed and collected nothing had nothing to save.
    const bool nothingToSave = record.completed.empty() && record.coins == 0 && record.keys == 0;
    if (nothingToSave) return {};
    return {"there is no save file " + path.string()};
  }
  // Read once here for a clear message: the store itself would set an unreadable file aside.
  if (const auto read = ReadSaveFile(path); !read) return {"the save file cannot be read: " + read.error().Describe()};

  std::vector<std::string> problems;
  const LevelManager& levels = LevelManager::Instance();
  const UserProgress& saved = UserProgress::Instance();
  // Replays the counter over the run: starting at 2, a plain level, a coins level and a plain
  // level give 3, 0, 1.
  int levelsWithoutCoins = record.levelsWithoutCoinsAtStart;
  for (const LevelManager::LevelInfo& level : record.completed) {
    if (!levels.WasCompleted(level.name)) problems.push_back(Quoted(level.name) + " is not marked completed");
    levelsWithoutCoins = level.CoinsLevel ? 0 : levelsWithoutCoins + 1;
  }
  // With nothing completed there is no last level to compare, and back() would be invalid on an
  // empty vector.
  if (!record.completed.empty()) {
    const std::string& last = record.completed.back().name;
    if (levels.LastCompletedLevel() != last)
      problems.push_back("last completed level: saved " + Quoted(levels.LastCompletedLevel()) + ", the run completed " +
                         Quoted(last));
    Compare(problems, "position of the last completed level", levels.LastCompletedLevelIndex(),
            LevelManager::FindLevelIndex(last));
    Compare(problems, "levels since the last coins level", levels.LevelsWithoutCoins(), levelsWithoutCoins);
  }
  Compare(problems, "coins", saved.Coins(), record.coins);
  // Both values come from the record, so this can be reported even when the saved balance matches.
  if (record.coins < record.coinsAtStart)
    problems.push_back("the coin balance fell from " + std::to_string(record.coinsAtStart) + " to " +
                       std::to_string(record.coins) + " though the bot spends nothing");
  Compare(problems, "keys", saved.KeysCount(), record.keys);
  return problems;
}

}  // namespace fm::autoplay

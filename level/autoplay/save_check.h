// SaveCheck: what a bot run expects of the save file it leaves behind. The file is read back
// the way a restarted game reads it, and the facts the run saw are compared with it: the levels
// it completed, the last of them (the position the game goes on from), the coins-level counter,
// the coin balance and the keys held.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "level/level_manager.h"

namespace fm::autoplay {

/// What a run saw of the game's progress.
struct RunRecord {
  std::vector<LevelManager::LevelInfo> completed;  ///< Levels completed, in play order, in the roles played.
  int levelsWithoutCoinsAtStart = 0;  ///< The coins-level counter before the first level.
  std::int32_t coinsAtStart = 0;      ///< The coin balance before the first level.
  std::int32_t coins = 0;             ///< The coin balance the game held at the end.
  std::int32_t keys = 0;              ///< The keys the game held at the end.
};

/// Reads the save file of `dataFolder` back and describes, one line each, every fact of
/// `record` it contradicts; empty when the two agree. The progress store is pointed afresh at
/// `dataFolder` and loads from the file, as after a restart: the store the game held goes.
std::vector<std::string> CheckSaveFile(const std::filesystem::path& dataFolder, const RunRecord& record);

}  // namespace fm::autoplay

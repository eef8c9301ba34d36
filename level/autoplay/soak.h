// Soak: the game plays itself through a run of levels. The bot plays the level the game opens;
// after its completion the game's completion sequence runs, and once the level-completed
// screen shows the run moves on with Game::LoadNextLevel, as that screen's next button does.
// The game keeps its save as it always does; at the end the save file is read back and checked
// against what the run saw (save_check.h). A line per level and a verdict go to standard output.
#pragma once

#include <filesystem>

namespace fm {
class Engine;
}  // namespace fm

namespace fm::autoplay {

/// What a soak run plays.
struct SoakSettings {
  int levels = 0;                      ///< Levels to play; 0: on until the catalogue's last level.
  float maxSeconds = 180.0f;           ///< Game seconds a level may take before the run fails.
  std::filesystem::path levelsFolder;  ///< Where the bot reads the level maps.
  std::filesystem::path dataFolder;    ///< The game's data folder, with the save file.
};

/// Plays as `settings` say in the game that `engine` runs (its start-up under way). Stops at
/// the first level not completed in time. True when every level played completed with nothing
/// lost and the save file agrees with the run.
bool RunSoak(Engine& engine, const SoakSettings& settings);

}  // namespace fm::autoplay

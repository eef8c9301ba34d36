// GameLink: the screens' calls into the game controller. They go to Game::Instance() unless a
// replacement was handed over with Set (tests and tools that run screens without a level);
// with neither, no level is current, progress is 0 and loading the next level does nothing.
// Labels and the test-build switch are class-level in Game and need no link.
#pragma once

#include <cstdint>
#include <functional>

#include "level/level_manager.h"

namespace fm {

/// Replacements for the controller's answers; an empty function falls back to the controller.
struct HudGameLink {
  /// The level being played.
  std::function<const LevelManager::LevelInfo&()> currentLevelInfo{};
  /// Reach progress of the level in percent.
  std::function<std::int32_t()> progressPercent{};
  /// Starts loading the next level.
  std::function<void()> loadNextLevel{};
};

/// The screens' calls into the game controller.
class GameLink {
 public:
  /// Puts `link`'s functions in place of the controller's (replacing earlier ones).
  static void Set(HudGameLink link);
  /// Goes back to the controller for everything.
  static void Reset() { Set({}); }

  /// The level being played (an empty record when none is).
  static const LevelManager::LevelInfo& CurrentLevelInfo();
  /// Reach progress in percent (0 when unknown).
  static std::int32_t ProgressPercent();
  /// Starts loading the next level.
  static void LoadNextLevel();
};

}  // namespace fm

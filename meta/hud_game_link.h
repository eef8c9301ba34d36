// GameLink: what the screens need from the game controller, handed over once by the app when
// it builds the HUD (the controller and the screens are built side by side in the master scene):
//
//   GameLink::Set({.currentLevelInfo = [&]() -> const LevelManager::LevelInfo& { return game.CurrentLevelInfo; },
//                  .progressPercent = [&] { return game.ProgressPercent(); },
//                  .loadNextLevel = [&] { game.LoadNextLevel(); },
//                  .unlockedBuild = [] { return Game::UnlockedBuild; },
//                  .localizedString = &Game::GetLocalizedString});
//
// Until then (and for any function left empty) no level is current, progress is 0, loading
// the next level does nothing, the build is not unlocked and labels come from the kit's
// strings in upper case, as the game's own lookup gives them.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "kit/localization.h"
#include "level/level_manager.h"

namespace fm {

/// The game controller as the screens see it.
struct HudGameLink {
  /// The level being played.
  std::function<const LevelManager::LevelInfo&()> currentLevelInfo;
  /// Reach progress of the level in percent.
  std::function<std::int32_t()> progressPercent;
  /// Starts loading the next level.
  std::function<void()> loadNextLevel;
  /// True in a test build that unlocks everything.
  std::function<bool()> unlockedBuild;
  /// The upper-case localised label of `key` with up to five substitution values.
  std::function<std::string(std::string_view key, std::initializer_list<kit::LocalizedValue> values)>
      localizedString;
};

/// The screens' calls into the game controller.
class GameLink {
 public:
  /// Hands over the controller's functions (replacing earlier ones).
  static void Set(HudGameLink link);
  /// Forgets them (tests).
  static void Reset() { Set({}); }

  /// The level being played (an empty record when none is).
  static const LevelManager::LevelInfo& CurrentLevelInfo();
  /// Reach progress in percent (0 when unknown).
  static std::int32_t ProgressPercent();
  /// Starts loading the next level.
  static void LoadNextLevel();
  /// True in a test build.
  static bool UnlockedBuild();
  /// The label of `key` in upper case with its substitution values.
  static std::string GetLocalizedString(std::string_view key, std::initializer_list<kit::LocalizedValue> values = {});
};

/// The kit's text of `key` with `values`, in upper case (the key itself without a kit).
std::string KitLabel(std::string_view key, std::initializer_list<kit::LocalizedValue> values = {});

}  // namespace fm

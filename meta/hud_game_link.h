// GameLink: the screens' calls into the game controller. Each goes to Game (its instance, or its
// class-level switch and label lookup) unless a replacement was handed over with Set, as
// BuildHud does with HudBuildOptions::game (tools and tests run screens without a level this
// way). With neither, no level is current, progress is 0 and loading the next level does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "kit/localization.h"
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
  /// True in a test build that unlocks everything.
  std::function<bool()> unlockedBuild{};
  /// The upper-case localised label of `key` with up to five substitution values.
  std::function<std::string(std::string_view key, std::initializer_list<kit::LocalizedValue> values)>
      localizedString{};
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
  /// True in a test build.
  static bool UnlockedBuild();
  /// The label of `key` in upper case with its substitution values (at most five).
  static std::string GetLocalizedString(std::string_view key, std::initializer_list<kit::LocalizedValue> values = {});
};

}  // namespace fm

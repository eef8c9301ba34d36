// LevelManager: the fixed play order of the game's 151 levels and the rules that decide which
// level comes next and what role it plays (ordinary, key, coins, quest or gift level). Every
// completed or skipped level is recorded in UserProgress and saved at once.
//
// Level names compare without regard to letter case (ASCII): "VATU06" is "vatu06". Names with two
// and four digits are different levels ("vatu10" is not "vatu0110").
//
// Wiring for the game controller: level selection needs two facts only the game knows, whether
// the build unlocks every level and which level is being played. Hand them over once with
//   LevelManager::Instance().SetGameState({.unlockedBuild = [&] { return game.UnlockedBuild; },
//                                          .currentLevelName = [&] { return game.CurrentLevelInfo.name; }});
// Until then no build is unlocked and no level is current.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fm {

/// The level catalogue and sequencing rules; one instance for the whole run.
class LevelManager {
 public:
  /// A level's name, number and role flags; at most one of the four role flags is set.
  struct LevelInfo {
    std::string name;             ///< Scene name of the level, such as "vatu06".
    bool CoinsLevel = false;      ///< Coins are generated and rewarded.
    bool KeyLevel = false;        ///< The level's key stays in it.
    bool QuestLevel = false;      ///< Completed by collecting its crystals.
    bool GiftLevel = false;       ///< The level-completed screen offers a gift box.
    std::int32_t numberInGame = 0;  ///< Position in the catalogue plus one (0: not in it).
    bool lockedLevel = false;     ///< Level selection: the level cannot be chosen yet.
    bool currentLevel = false;    ///< Level selection: this is the level being played.

    /// Field-by-field equality.
    bool operator==(const LevelInfo&) const = default;
  };

  /// What the game controller tells the catalogue; an empty function reads as false / "".
  struct GameState {
    std::function<bool()> unlockedBuild;            ///< True when every level is open.
    std::function<std::string()> currentLevelName;  ///< Name of the level being played.
  };

  /// The one instance, made on first use (reads the quest and gift lists then).
  static LevelManager& Instance();
  /// Drops the instance so that the next Instance() reads the configuration afresh (tests
  /// simulate a restart with it); its game state goes with it.
  static void ResetInstance();

  /// A catalogue reading the quest and gift lists of the current game configuration.
  LevelManager();

  /// The 151 level scene names in play order.
  static std::span<const std::string_view> Levels();
  /// Number of levels in the catalogue (151).
  static int GetTotalLevelsCount();
  /// First position of `level` in Levels(), or -1.
  static int FindLevelIndex(std::string_view level);
  /// True when `skipLevels` holds `level`.
  static bool ShouldSkipLevel(std::string_view level, std::span<const std::string> skipLevels);

  /// Hands over the game controller's state for level selection.
  void SetGameState(GameState state) { gameState_ = std::move(state); }

  /// The level to play next, with its role decided.
  LevelInfo GetNextLevelToPlay();
  /// The record of `levelName` at `levelIndex` (-1: looked up) with its role decided; draws one
  /// random number on every call.
  LevelInfo GetLevelInfo(std::string_view levelName, int levelIndex = -1);
  /// A record for level selection: number, locked and current flags, shown as a gift level.
  LevelInfo CreateLevelInfoForEditorLevel(std::string_view name) const;
  /// Records `level` as completed, updates the counters and saves.
  void LevelCompleted(const LevelInfo& level);
  /// Records a skipped level exactly as a completed one.
  void LevelSkipped(const LevelInfo& level);

  /// True once `level` was completed or skipped.
  bool WasCompleted(std::string_view level) const;
  /// True when the quest list names `name`.
  bool IsQuestLevel(std::string_view name) const;
  /// True when the gift list names `name`.
  bool IsGiftLevel(std::string_view name) const;

  /// Levels completed in a row that were not coins levels.
  int LevelsWithoutCoins() const;
  /// Sets that counter (not saved until the next completion).
  void SetLevelsWithoutCoins(int value);
  /// Levels completed in a row that were not quest levels.
  int LevelsWithoutQuest() const;
  /// Sets that counter.
  void SetLevelsWithoutQuest(int value);
  /// Levels completed in a row that were not key levels.
  int LevelsWithoutKeys() const;
  /// Sets that counter.
  void SetLevelsWithoutKeys(int value);
  /// Name of the last level completed or skipped; empty in a fresh game.
  std::string LastCompletedLevel() const;
  /// Sets that name.
  void SetLastCompletedLevel(std::string_view name);
  /// Position of that level in Levels(); -1 when none or not in the catalogue.
  int LastCompletedLevelIndex() const;
  /// Sets that position.
  void SetLastCompletedLevelIndex(int index);

 private:
  std::vector<std::string> questLevels_;
  std::vector<std::string> giftLevels_;
  GameState gameState_;
};

}  // namespace fm

// UserProgress: the game's one persistent store. Three string-keyed dictionaries (ints,
// floats, strings), loaded lazily from "game.gd" in the player's data folder on the first
// access of Instance() and written back whole by SaveToDisk(), which the code that changes a
// value calls when its change is complete. No setter saves by itself.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "meta/user_progress_data.h"

namespace fm {

/// The persistent progress store (coins, keys, settings, level and skin state).
class UserProgress {
 public:
  /// The store, loaded from the save file on first access. A file that cannot be read is
  /// moved aside (renamed "game.gd.<time>.unreadable"), logged, and the store starts empty.
  static UserProgress& Instance();

  /// Points the store at the player's data folder; the save file is "<folder>/game.gd".
  /// Called at start-up before the first Instance(); a store already loaded is dropped (and
  /// references to it with it), so the next Instance() loads afresh: tests use this to
  /// simulate a restart. With no folder set the store lives in memory only.
  static void SetDataFolder(std::filesystem::path folder);
  /// The save file's path (empty when no data folder is set).
  static std::filesystem::path SaveFilePath();
  /// Development builds log "Saved!" on every save.
  static void SetDevelopment(bool development);

  /// The stored int, or `defValue` when `key` is absent (nothing is stored).
  std::int32_t GetInt(std::string_view key, std::int32_t defValue) const;
  /// Adds or overwrites an int. Does not save.
  void SetInt(std::string_view key, std::int32_t value);
  /// The stored string, or the empty string when `key` is absent.
  std::string GetString(std::string_view key) const;
  /// Adds or overwrites a string. Does not save.
  void SetString(std::string_view key, std::string_view value);

  /// Coin balance ("Coins", default 0).
  std::int32_t Coins() const;
  /// Sets the coin balance; no clamp.
  void SetCoins(std::int32_t value);
  /// Keys held ("KeysCount", default 0).
  std::int32_t KeysCount() const;
  /// Sets the keys held, clamped to 0..3.
  void SetKeysCount(std::int32_t value);
  /// Gifts opened so far ("GiftOpenCount", default 0).
  std::int32_t GiftOpenCount() const;
  /// Sets the number of gifts opened.
  void SetGiftOpenCount(std::int32_t value);
  /// The bloom toggle ("EnableBloom" > 0, default on).
  bool EnableBloom() const;
  /// Stores the bloom toggle as 1 or 0.
  void SetEnableBloom(bool enabled);
  /// The retro-TV toggle ("EnableRetroCamera" > 0, default on).
  bool EnableRetroCamera() const;
  /// Stores the retro-TV toggle as 1 or 0.
  void SetEnableRetroCamera(bool enabled);
  /// Stores a level's stars under the level name.
  void SetLevelStars(std::string_view levelName, std::int32_t stars);
  /// A level's stars (default 0).
  std::int32_t GetLevelStars(std::string_view levelName) const;

  /// Writes the whole store to the save file, replacing it atomically. On failure the
  /// previous file stays, the reason is logged and false is returned; the store is unchanged.
  bool SaveToDisk();
  /// Empties all three dictionaries, then saves.
  void Clear();

  /// The dictionaries themselves.
  const UserProgressData& Data() const { return data_; }

  /// Only Instance() creates stores.
  struct CreationKey {
    explicit CreationKey() = default;
  };
  explicit UserProgress(CreationKey) {}

 private:
  UserProgressData data_;
};

}  // namespace fm

// What the kit remembers between runs, in kit_state.json in the data folder: whether the player
// withdrew consent to data processing and whether they went to rate the game.
#pragma once

#include <filesystem>
#include <string_view>

#include "kit/result.h"

namespace kit {

/// The kit's persistent state.
struct KitState {
  /// Name of the state file inside the data folder.
  static constexpr std::string_view kFileName = "kit_state.json";

  bool consentWithdrawn = false;  ///< The player withdrew consent: no analytics are recorded.
  bool rated = false;             ///< The player opened the store page from the rate prompt.

  /// The state in `file`; a missing file gives the first-run state. A file that exists but
  /// cannot be used is a failure (the caller decides what is safe).
  static Result<KitState> Load(const std::filesystem::path& file);
  /// Writes the state to `file`, replacing it atomically.
  Status Save(const std::filesystem::path& file) const;
};

}  // namespace kit
